// The aquarium headless on a store in memory, as the benches drive it: the main scene with the
// full tank while feeding (three kind 1, three kind 4, two kind 6; ten income ticks a second, the
// feed emitters, the floating labels, a tap every second), or an empty frame of an engine with
// the same physics and UI dispatch plugged in.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "bench_taps.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "scenes/main_scene.h"
#include "scenes/scenes.h"
#include "state/score.h"

namespace bench {

using WallClock = std::chrono::steady_clock;
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr nl::Ticks kFrameTicks = nl::kTicksPerSecond / 60;

// One game: built and run 300 frames into its steady state.
struct Rig {
    std::unique_ptr<nl::Prefs> prefs = nl::make_memory_prefs();
    nl::ManualClock clock{nl::ticks_from_civil(nl::CivilTime{2026, 5, 1, 12, 0, 0})};
    nl::Log log;
    std::optional<nl::AppContext> app;
    nl::Engine* engine = nullptr;
    bool taps = false;

    explicit Rig(bool full) : taps(full) {
        nl::score::reset_class_state();  // a fresh game, whatever ran before in this process
        nl::AppSetup setup;
        setup.device.clock = &clock;
        setup.device.log = &log;
        setup.device.system_language = [] { return std::string("English"); };
        setup.device.network_reachable = [] { return true; };
        setup.device.open_url = [](const std::string&) {};
        setup.make_audio = [] { return std::make_unique<nl::SilentAudio>(0.5); };
        setup.store = prefs.get();
        nl::GameHooks hooks;
        hooks.register_clips = nl::register_game_clips;
        app.emplace(setup, hooks);
        engine = &app->engine();
        if (full) {
            prefs->set_int("st_start01", 1);
            prefs->set_int("tutorial", 100);
            // Feeding, resumed from a saved countdown; the countdown is then stretched past
            // what a save may hold, so that every round sees the feeding.
            prefs->set_int("bust_on", 1);
            prefs->set_text("count_t", "60");
            // Eight jellyfish filling tank 1's space: three of kind 1, three of 4, two of 6.
            for (const char* key : {"kurage1_1_p", "kurage1_2_p", "kurage1_3_p", "kurage4_1_p",
                                    "kurage4_2_p", "kurage4_3_p", "kurage6_1_p", "kurage6_2_p"})
                prefs->set_int(key, 2);
            engine->register_scene("main_s", nl::build_main_scene);
            {
                nl::Engine::BuildScope scope(*engine);
                engine->create("score").add<nl::score>();
            }
            nl::score::find(*engine)->count_t = 1000000.0f;
            engine->load_scene_now("main_s");
        }
        run(300);  // spawns, the first wander cycles, the labels' steady state
    }
    ~Rig() {
        app.reset();
        nl::score::reset_class_state();
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (taps) nl::bench::tap_each_second(*engine);
            clock.advance(kFrameTicks);
            engine->frame(kFrame);
        }
    }

    double ns_per_frame(int frames) {
        const auto t0 = WallClock::now();
        run(frames);
        const auto t1 = WallClock::now();
        return std::chrono::duration<double, std::nano>(t1 - t0).count() / frames;
    }
};

// Active objects whose names begin with `prefix`.
inline int count_objects(const nl::Engine& e, const std::string& prefix) {
    int n = 0;
    for (nl::Object* o : e.all_objects())
        if (o->active_in_hierarchy() && o->name().rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace bench
