// The real game in a window, for pictures and benchmarks: a store in memory that the caller
// fills before open(), a wall clock that moves 1/60 s a frame, and the app's own context.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "scenes/scenes.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl::testing {

class GameInWindow {
public:
    explicit GameInWindow(std::string language, std::unique_ptr<AudioOutput> audio = nullptr)
        : prefs_(make_memory_prefs()),
          clock_(ticks_from_civil(CivilTime{2026, 5, 1, 12, 0, 0})),
          audio_(std::move(audio)) {
        setup_.device.clock = &clock_;
        setup_.device.log = &log_;
        setup_.device.system_language = [language] { return language; };
        setup_.device.network_reachable = [] { return false; };
        setup_.device.open_url = [](const std::string&) {};
        setup_.store = prefs_.get();
        // The context asks for its sound device once; no device gives silence.
        setup_.make_audio = [this] { return std::move(audio_); };
    }
    GameInWindow(const GameInWindow&) = delete;
    GameInWindow& operator=(const GameInWindow&) = delete;
    ~GameInWindow() {
        app_.reset();
        score::reset_class_state();
    }

    Prefs& prefs() { return *prefs_; }
    // Before open(): what the reachability query answers. Off by default, so the simulated ad
    // networks never fill and nothing but the game is drawn.
    void set_network(bool reachable) {
        setup_.device.network_reachable = [reachable] { return reachable; };
    }
    // Before open(): how the simulated ad networks fill and how long their ads run.
    ads::SimulatedSettings& ad_settings() { return setup_.ads; }
    // Before open(): the cache folder the window keeps its font and programs in, as the game's
    // own (none by default: each window finds and builds them afresh).
    void set_cache_dir(std::string dir) { cache_dir_ = std::move(dir); }

    // Opens the window (0 x 0: the default size) and starts the game on its first scene; false,
    // saying why on standard error, when there is no window.
    bool open(const char* who, int width = 0, int height = 0) {
        app_.emplace(setup_, GameHooks{register_game_scenes, nullptr, score::reset_class_state,
                                       nullptr, register_game_clips, register_game_looks,
                                       game_icon_named});
        DisplayOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.cache_dir = cache_dir_;
        std::string error;
        if (!app_->open_window(options, error)) {
            std::fprintf(stderr, "%s: %s\n", who, error.c_str());
            return false;
        }
        app_->start();
        return true;
    }

    // One frame: the window's events, then `input` (a scripted pointer, say), then the game.
    void frame(const std::function<void(Engine&)>& input = nullptr) {
        display().poll_events();
        if (input) input(engine());
        clock_.advance(kTicksPerSecond / 60);
        engine().frame(1.0 / 60.0);
        display().present();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Game time without drawing, to reach a late moment quickly. The renderer's own smoothing
    // (the trailing tentacles) needs a second of drawn frames afterwards to catch up.
    void fast_forward(double seconds) {
        engine().set_renderer(nullptr);
        const long n = std::lround(seconds * 60.0);
        for (long i = 0; i < n; ++i) {
            clock_.advance(kTicksPerSecond / 60);
            engine().frame(1.0 / 60.0);
        }
        engine().set_renderer(&display());
    }

    // The logical screen as a PNG at `path`, its path printed; false, said on standard error,
    // when it cannot be written.
    bool save_picture(const std::string& path) {
        if (!display().save_screenshot(path)) {
            std::fprintf(stderr, "cannot save %s\n", path.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
        return true;
    }

    // Active objects whose name begins with `prefix`.
    int count_active(std::string_view prefix) {
        int n = 0;
        for (Object* o : engine().all_objects())
            if (o->active_in_hierarchy() && o->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    Engine& engine() { return app_->engine(); }
    Display& display() { return *app_->display(); }
    UiSystem& ui() { return app_->ui(); }

private:
    std::unique_ptr<Prefs> prefs_;
    ManualClock clock_;
    Log log_;
    std::unique_ptr<AudioOutput> audio_;
    AppSetup setup_;
    std::optional<AppContext> app_;
    std::string cache_dir_;
};

// A returning player who finished the tutorial, with `count` jellyfish of each kind living in
// tank 1 (the caller keeps within its space).
struct Stock {
    int kind;
    int count;
};
inline void save_finished_tutorial(Prefs& prefs, const std::vector<Stock>& tank_1) {
    prefs.set_int("st_start01", 1);
    prefs.set_int("tutorial", 100);
    for (const Stock& s : tank_1) {
        prefs.set_int(keys::syoji(s.kind), s.count);
        for (int i = 1; i <= s.count; ++i)
            prefs.set_int(keys::kurage_p(s.kind, i), catalogue::placement_of_tank(0));
    }
}

// The main() of a gallery: `PROGRAM OUT_DIR [--only NAME]`, the folder made, then `shoot(out,
// only)` (only is empty for every picture). Exit codes: 0 when every picture was written, 1 when
// one was not or the folder cannot be made, 2 for a wrong command line.
inline int gallery_main(int argc, char** argv,
                        const std::function<bool(const std::string&, const std::string&)>& shoot) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [--only NAME]\n", argc > 0 ? argv[0] : "gallery");
        return 2;
    }
    const std::string out = argv[1];
    const std::string only =
        argc > 3 && std::string_view(argv[2]) == "--only" ? std::string(argv[3]) : std::string();
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) {
        std::fprintf(stderr, "cannot make %s: %s\n", out.c_str(), made.message().c_str());
        return 1;
    }
    return shoot(out, only) ? 0 : 1;
}

}  // namespace nl::testing
