// One run of the app: the store, the engine and the services plugged into it, from start until
// it ends. The script driver's `restart` throws a context away and makes a new one on the same
// store; what outlives a context (log, clock, device answers) belongs to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/simulated_ads.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/looks.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace nl {

// The game as the app sees it. main() passes the real one; tests pass a small game of their own.
struct GameHooks {
    std::function<void(Engine&)> register_scenes;  // registers the scenes and the first one
    std::function<FieldTable(Engine&)> fields;     // the state object's fields, empty if none
    std::function<void()> reset_class_state;       // a new run inside the same process
    // The game's display-language rule, for the app's own notices; empty: English.
    std::function<bool(const Device&)> display_japanese;
    std::function<void(AudioOutput&)> register_clips;  // every clip the scenes ask for
    // What the window can draw; false with the reason when the game's looks do not register.
    std::function<bool(LookLibrary&, std::string&)> register_looks;
    // One of those looks' icons by its name, for what the platform draws itself (the ads).
    std::function<IconId(std::string_view)> icon_named;
};

// Opens the window a context draws in; nullptr with the reason when it cannot.
using DisplayOpener = std::function<std::unique_ptr<Display>(Engine&, UiSystem&,
                                                             const DisplayOptions&, std::string&)>;

struct AppSetup {
    // Everything but the audio; the clock and the log must outlive the context.
    Device device;
    std::uint64_t seed = 1;
    // The sound device; empty gives silence (SilentAudio). The window build plugs its mixer in
    // here.
    std::function<std::unique_ptr<AudioOutput>()> make_audio;
    // Empty: the SDL window when the build has one.
    DisplayOpener open_display;
    // A store the caller keeps and that outlives the context (tests and benches keep theirs in
    // memory); none: the store file in the data folder.
    Prefs* store = nullptr;
    // The desktop's simulated ad networks: how they fill and how long their ads run.
    ads::SimulatedSettings ads;
};

inline constexpr const char* kStoreFileName = "nerilune.db";
inline constexpr const char* kLogFileName = "nerilune.log";

class AppContext {
public:
    // Opens the store in the data folder (which must exist) unless the setup brings one, and
    // builds the engine; the game does not start until start(). The file opens on a thread
    // while the sound and the window start; the first use of the store waits for it.
    AppContext(const AppSetup& setup, GameHooks hooks);
    // Ends as if the process were killed between two frames: no on_app_quit; what the frames
    // wrote is in the store already (each frame commits its writes).
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Opens the window the frames are drawn in; false (with the reason) when there is none.
    bool open_window(const DisplayOptions& options, std::string& error);
    // Registers the scenes and builds the first one.
    void start();
    // The orderly end of play: every component hears on_app_quit.
    void quit() { engine_->quit(); }

    Engine& engine() { return *engine_; }
    UiSystem& ui() { return *ui_; }
    Prefs& prefs() { return *store_; }
    Device& device() { return device_; }
    AudioOutput& audio() { return *audio_; }
    Display* display() { return display_.get(); }
    FieldTable fields();
    bool started() const { return started_; }
    // Where an unreadable store was moved aside at open, or empty.
    const std::string& store_moved_aside_to() const;

private:
    class OpeningStore;

    GameHooks hooks_;
    DisplayOpener open_display_;
    Device device_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<Prefs> own_store_;
    OpeningStore* opening_ = nullptr;  // own_store_, while it may still be opening
    Prefs* store_ = nullptr;
    std::string moved_aside_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ads::Networks> ads_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<PhysicsSystem> physics_;
    LookLibrary looks_;  // outlives the display that draws from it
    std::unique_ptr<Display> display_;
    bool started_ = false;
};

}  // namespace nl
