/*
 * Builds the small panels that tell the player about saves and shared pictures. The show functions
 * and SaveWatch word the message in Japanese or English and pass it to make_notice, which creates
 * an object that survives scene changes and carries a SaveNotice to end it. SaveWatch compares the
 * store's state with the last one it told about on each frame, so a notice appears only on a
 * change. Share, warning and resumed notices use the same height on screen.
 */
#include "app/save_notice.h"

#include "platform/device.h"
#include "platform/effects.h"
#include "platform/ui.h"

namespace nl {

namespace {

constexpr const char* kWarningName = "save_warning";
constexpr const char* kResumedName = "save_resumed";
// Clear of the points, the tank bar and the corner buttons of the main screen.
constexpr float kBelowTheTankBar = 280;

Object& make_notice(Engine& e, const std::string& name, const std::string& text, float top,
                    double seconds) {
    // The object is set to outlive the scene that was showing when it was made, so a scene change
    // does not cut the message short.
    Object& notice = e.create(name);
    e.keep_across_scenes(notice);
    notice.add<UiRect>(Rect{60, top, 600, 150}, true);
    notice.add<Image>(ImageStyle::panel, Color::rgba(0x1a2446e6));
    auto& label = notice.add<Label>(text, 26.0f, Color::rgba(0xf4ecffff));
    label.align = Align::center;
    add_panel_states(notice.add<Animator>());
    notice.add<Button>();
    notice.add<SaveNotice>(seconds);
    return notice;
}

void remove_named(Engine& e, const char* name) {
    while (Object* o = e.find_any(name)) {
        // An object already being destroyed may still be found by name; without this stop the loop
        // could find the same one forever.
        if (o->destroying()) break;
        o->destroy();
    }
}

}  // namespace

void SaveNotice::on_start() {
    // With 0 seconds no timer starts, and the notice stays until it is clicked or removed by name.
    if (seconds_ > 0) start(fade_away());
}

Sequence SaveNotice::fade_away() {
    co_await seconds(seconds_);
    if (auto* a = object().get<Animator>()) a->play("close");
    // Leaves the closing animation time to show before the object goes.
    co_await seconds(0.4);
    object().destroy();
}

void show_save_notice(Engine& e, const std::string& kept_as, bool japanese) {
    const std::size_t slash = kept_as.find_last_of('/');
    // Only the file name is shown: "/a/b/old.dat" becomes "old.dat", and a path without a slash is
    // used whole.
    const std::string file = slash == std::string::npos ? kept_as : kept_as.substr(slash + 1);
    const std::string text = japanese ? "セーブデータを読み込めませんでした。\n" + file +
                                            " として残し、新しいゲームを始めました。"
                                      : "Your saved game could not be read.\nIt was kept as " +
                                            file + " and a new game has begun.";
    make_notice(e, "save_notice", text, 48, SaveNotice::kSeconds);
}

void show_share_notice(Engine& e, const std::string& path, bool japanese) {
    // The earlier notice goes first, so two shares in quick succession do not lie on top of each
    // other.
    remove_named(e, "share_notice");
    const std::string text = japanese ? "しゃしんを ほぞんしました。\n" + path + "\n（場所をコピーしました）"
                                      : "The picture is saved:\n" + path +
                                            "\n(its place is on the clipboard)";
    make_notice(e, "share_notice", text, kBelowTheTankBar, 6.0);
}

std::string cannot_save_text(SaveState state, bool japanese) {
    const auto say = [japanese](const char* jpn, const char* eng) {
        return std::string(japanese ? jpn : eng);
    };
    switch (state) {
        case SaveState::saving:
            return {};
        case SaveState::read_only:
            return say("セーブできません（読み取り専用）。\n遊んだ分は、書き込めるように\n"
                       "なりしだい保存します。",
                       "Your game cannot be saved:\nthe save is read-only. Play goes on\n"
                       "and is saved once it can be.");
        case SaveState::failing:
            return say("ディスクがいっぱいで、\nセーブできません。遊んだ分は、\n"
                       "空きができしだい保存します。",
                       "Your game cannot be saved:\nthe disk is full. Play goes on\n"
                       "and is saved once there is room.");
        case SaveState::unavailable:
            return say("セーブデータを開けないため、\nセーブできません。このゲームは\n"
                       "終了するまで続きます。",
                       "Your game cannot be saved:\nthe save cannot be opened. This\n"
                       "game lasts until you close it.");
    }
    return {};
}

void SaveWatch::on_frame() {
    const SaveState now = engine().prefs().save_state();
    // shown_ starts as saving, so a store that works from the beginning brings up no notice.
    if (now == shown_) return;
    Engine& e = engine();
    // Both kinds are cleared whatever the new state is: a move from read-only to a full disk
    // replaces one warning with another, and a warning never stands beside the resumed notice.
    remove_named(e, kWarningName);
    remove_named(e, kResumedName);
    if (now == SaveState::saving) {
        if (Log* log = e.device().log) log->write("Saving again");
        const bool japanese = japanese_ && japanese_();
        make_notice(e, kResumedName,
                    japanese ? "ふたたびセーブできるようになりました。"
                             : "Your game is being saved again.",
                    kBelowTheTankBar, kResumedSeconds);
    } else {
        const std::string text = cannot_save_text(now, japanese_ && japanese_());
        // The same words in the log, for whoever reads it.
        std::string line = "Cannot save: " + text;
        // The message is broken into lines for the panel; spaces in place of the breaks keep it on
        // one line of the log.
        for (char& c : line)
            if (c == '\n') c = ' ';
        if (Log* log = e.device().log) log->write(line);
        // No time limit, as the trouble lasts until the state changes.
        make_notice(e, kWarningName, text, kBelowTheTankBar, 0);
    }
    // Remembered even if the player clicks the warning away, so the same state does not bring it
    // back on the next frame.
    shown_ = now;
}

void watch_saving(Engine& e, JapaneseQuery japanese) {
    Object& o = e.create("save_watch");
    // The watcher has to survive scene changes, or the checks would end with the first scene.
    e.keep_across_scenes(o);
    o.add<SaveWatch>(std::move(japanese));
}

}  // namespace nl
