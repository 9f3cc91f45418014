#include "app/save_notice.h"

#include "platform/device.h"
#include "platform/effects.h"
#include "platform/ui.h"

namespace nl {

void SaveNotice::on_start() { start(fade_away()); }

Sequence SaveNotice::fade_away() {
    co_await seconds(kSeconds);
    if (auto* a = object().get<Animator>()) a->play("close");
    co_await seconds(0.4);
    object().destroy();
}

void show_save_notice(Engine& e, const std::string& kept_as, bool japanese) {
    const std::size_t slash = kept_as.find_last_of('/');
    const std::string file = slash == std::string::npos ? kept_as : kept_as.substr(slash + 1);
    const std::string text = japanese ? "セーブデータを読み込めませんでした。\n" + file +
                                            " として残し、新しいゲームを始めました。"
                                      : "Your saved game could not be read.\nIt was kept as " +
                                            file + " and a new game has begun.";
    Object& notice = e.create("save_notice");
    e.keep_across_scenes(notice);
    notice.add<UiRect>(Rect{40, 48, 640, 150}, true);
    notice.add<Image>(ImageStyle::panel, Color::rgba(0x1a2446e6));
    auto& label = notice.add<Label>(text, 26.0f, Color::rgba(0xf4ecffff));
    label.align = Align::center;
    add_panel_states(notice.add<Animator>());
    notice.add<Button>();
    notice.add<SaveNotice>();
}

}  // namespace nl
