// Notices about the saved game, over whatever scene is shown: a save that could not be read and
// was kept aside, and a store that cannot save for now (read-only, a full disk, none at all).
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/prefs.h"

namespace nl {

// A notice that fades after `seconds` (never when 0) or when clicked.
class SaveNotice : public Component {
public:
    static constexpr double kSeconds = 10.0;
    explicit SaveNotice(double seconds = kSeconds) : seconds_(seconds) {}
    void on_start() override;
    void on_click() override { object().destroy(); }

private:
    double seconds_;
    Sequence fade_away();
};

// Whether the player reads Japanese, asked anew each time.
using JapaneseQuery = std::function<bool()>;

// Watches whether the store saves, and tells the player when that changes.
class SaveWatch : public Component {
public:
    static constexpr double kResumedSeconds = 5.0;
    explicit SaveWatch(JapaneseQuery japanese) : japanese_(std::move(japanese)) {}
    void on_frame() override;

private:
    JapaneseQuery japanese_;
    SaveState shown_ = SaveState::saving;
};

// Puts the notice on screen, in Japanese or English; `kept_as` is the path the unreadable file
// was moved to.
void show_save_notice(Engine& e, const std::string& kept_as, bool japanese);
// A short notice that a shared picture was kept at `path`, which is on the clipboard.
void show_share_notice(Engine& e, const std::string& path, bool japanese);
// Starts watching the store; a store that cannot save is told at once.
void watch_saving(Engine& e, JapaneseQuery japanese);
// What the player is told while the store is in `state`; empty for SaveState::saving.
std::string cannot_save_text(SaveState state, bool japanese);

}  // namespace nl
