// The aquarium's frame: a full tank of eight jellyfish while feeding runs (ten income ticks a
// second, the feed emitters, the floating labels, a tap every second), headless, against an
// empty frame of an engine with the same physics and UI dispatch plugged in. Both are measured
// in the same run in alternating rounds, so that drift in the machine's speed hits both alike.
//
//   bench_aquarium [frames per round] [rounds]     (defaults: 1200, 15)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "scenes/main_scene.h"
#include "state/score.h"

namespace {

using WallClock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr nl::Ticks kFrameTicks = nl::kTicksPerSecond / 60;

struct Rig {
    std::unique_ptr<nl::Prefs> prefs = nl::make_memory_prefs();
    nl::ManualClock clock{nl::ticks_from_civil(nl::CivilTime{2026, 5, 1, 12, 0, 0})};
    nl::Log log;
    std::optional<nl::AppContext> app;
    nl::Engine* engine = nullptr;
    bool taps = false;

    explicit Rig(bool full) : taps(full) {
        nl::AppSetup setup;
        setup.device.clock = &clock;
        setup.device.log = &log;
        setup.device.system_language = [] { return std::string("English"); };
        setup.device.network_reachable = [] { return true; };
        setup.device.open_url = [](const std::string&) {};
        setup.make_audio = [] { return std::make_unique<nl::SilentAudio>(0.5); };
        setup.store = prefs.get();
        app.emplace(setup, nl::GameHooks{});
        engine = &app->engine();
        if (full) {
            prefs->set_int("st_start01", 1);
            prefs->set_int("tutorial", 100);
            // Feeding that outlasts the measurement, so every round sees it.
            prefs->set_int("bust_on", 1);
            prefs->set_text("count_t", "1000000");
            // Eight jellyfish filling tank 1's space: three of kind 1, three of 4, two of 6.
            for (const char* key : {"kurage1_1_p", "kurage1_2_p", "kurage1_3_p", "kurage4_1_p",
                                    "kurage4_2_p", "kurage4_3_p", "kurage6_1_p", "kurage6_2_p"})
                prefs->set_int(key, 2);
            engine->register_scene("main_s", nl::build_main_scene);
            {
                nl::Engine::BuildScope scope(*engine);
                engine->create("score").add<nl::score>();
            }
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
            nl::PointerInput& p = engine->pointer();
            if (taps && engine->frame_count() % 60 == 0) {
                p.position = nl::Vec2(360.0f, 640.0f);
                p.down = true;
            } else if (taps && engine->frame_count() % 60 == 1) {
                p.up = true;
            }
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int count(const nl::Engine& e, const std::string& prefix) {
    int n = 0;
    for (nl::Object* o : e.all_objects())
        if (o->active_in_hierarchy() && o->name().rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    Rig empty(false);
    Rig full(true);
    const int points_before = nl::score::find(*full.engine)->score_point;
    std::vector<double> empty_ns, full_ns;
    for (int r = 0; r < rounds; ++r) {
        empty_ns.push_back(empty.ns_per_frame(frames));
        full_ns.push_back(full.ns_per_frame(frames));
    }

    const double e = median(empty_ns), f = median(full_ns);
    const double sim_e = kFrame * 1e9 / e, sim_f = kFrame * 1e9 / f;
    const nl::score* s = nl::score::find(*full.engine);
    const double secs = static_cast<double>(rounds) * frames * kFrame;
    std::printf("aquarium frame, headless, median of %d rounds of %d frames at 1/60 s\n", rounds,
                frames);
    std::printf("%-46s %12s %18s\n", "", "ns/frame", "game s per wall s");
    std::printf("%-46s %12.1f %18.0f\n", "empty frame (physics and UI plugged in)", e, sim_e);
    std::printf("%-46s %12.1f %18.0f\n", "8 jellyfish while feeding, a tap a second", f, sim_f);
    std::printf("ratio frame cost full / empty: %.1f\n", f / e);
    std::printf("ratio game seconds per wall second empty / full: %.1f\n", sim_e / sim_f);
    std::printf("at 60 fps the full frame uses %.3f%% of a frame\n", f / (kFrame * 1e9) * 100.0);
    std::printf(
        "check: %d jellyfish, %d income labels, %d floating texts, feeding %d, %.1f points per "
        "game second\n",
        count(*full.engine, "k_"), count(*full.engine, "score_ti(Clone)"),
        count(*full.engine, "scoreTextTemplate(Clone)"), s->bust_on,
        static_cast<double>(s->score_point - points_before) / secs);
    return 0;
}
