// What the look costs: the aquarium drawn in a 720 x 1280 window while feeding, with a tap a
// second and a push every two seconds (ripples, hearts, floating points, bubbles, feed rising),
// for the tanks that are the heaviest to draw, against an empty SDL program that only clears and
// swaps a window of the same size. Each side runs as its own process, in alternating rounds in
// the same run. Run it under a display (bench.sh uses Xvfb):
//
//   bench_window_look [frames per round] [rounds]        (defaults: 300, 3)
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/engine.h"

#include "game_in_window.h"
#include "bench_taps.h"
#include "window_bench.h"

namespace bench = nl::bench;

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::now_ns;

// The tanks: the two big kinds that each fill a tank alone, four of the long-threaded kind,
// and eight small ones (the most jellyfish a tank holds).
struct Tank {
    const char* mode;
    const char* what;
    std::vector<nl::testing::Stock> stock;
};
const Tank kTanks[] = {
    {"k8", "1 mauve stinger (kind 8)", {{8, 1}}},
    {"k3", "1 sea nettle (kind 3)", {{3, 1}}},
    {"k5", "4 long-threaded (kind 5)", {{5, 4}}},
    {"mix", "8 small ones (kinds 1, 4, 6)", {{1, 3}, {4, 3}, {6, 2}}},
};

int run_tank(const Tank& tank, int frames) {
    nl::testing::GameInWindow game("English");
    nl::Prefs& prefs = game.prefs();
    nl::testing::save_finished_tutorial(prefs, tank.stock);
    // Feeding that outlasts the measurement.
    prefs.set_int("bust_on", 1);
    prefs.set_text("count_t", "1000000");
    if (!game.open("bench_window_look", kWidth, kHeight)) return 1;
    // A tap a second in the middle of the tank, and a push every two seconds.
    auto play = [](nl::Engine& e) {
        if (bench::tap_each_second(e)) return;
        nl::PointerInput& p = e.pointer();
        const auto n = e.frame_count();
        if (n % 120 == 30) {
            p.position = nl::Vec2(110.0f, 1170.0f);  // the left push button
            p.down = true;
        } else if (n % 120 == 31) {
            p.up = true;
        }
    };
    game.frame(play);
    game.engine().load_scene_now("main_s");
    for (int i = 0; i < 300; ++i)
        game.frame(play);  // they drop in and settle; the feed falls
    const int jellies = game.count_active("k_");
    const int particles = game.count_active("esa_");
    const long long t0 = now_ns();
    for (int i = 0; i < frames; ++i)
        game.frame(play);
    std::printf("frame_ns %.0f\njellyfish %d\nfeed %d\n",
                static_cast<double>(now_ns() - t0) / frames, jellies, particles);
    std::fflush(stdout);
    if (const char* shot = std::getenv("BENCH_LOOK_SHOT"))
        game.display().save_screenshot(std::string(shot) + "_" + tank.mode + ".png");
    return 0;
}

struct Result {
    double frame_ms = 0;
    int jellies = -1, feed = -1;
    bool ok = false;
};

Result run_child(const std::string& self, const char* mode, int frames) {
    const bench::ChildRun c = bench::run_child(self, mode, frames);
    Result r;
    double frame_ns = 0, jellies = -1, feed = -1;
    r.ok = c.ok && bench::value_of(c.out, "frame_ns", frame_ns);
    bench::value_of(c.out, "jellyfish", jellies);
    bench::value_of(c.out, "feed", feed);
    r.frame_ms = frame_ns / 1e6;
    r.jellies = static_cast<int>(jellies);
    r.feed = static_cast<int>(feed);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const int frames = std::max(10, std::atoi(argv[3]));
        if (std::strcmp(argv[2], "empty") == 0)
            return bench::run_empty_window("bench_window_look", frames);
        for (const Tank& t : kTanks)
            if (std::strcmp(argv[2], t.mode) == 0) return run_tank(t, frames);
        return 2;
    }
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string self = bench::self_path();
    constexpr std::size_t kCount = sizeof kTanks / sizeof kTanks[0];
    std::vector<double> empty;
    std::vector<std::vector<double>> tanks(kCount);
    std::vector<Result> last(kCount);
    for (int r = 0; r < rounds; ++r) {
        const Result e = run_child(self, "empty", frames);
        if (!e.ok) {
            std::fprintf(stderr, "bench_window_look: a run failed (is there a display?)\n");
            return 1;
        }
        empty.push_back(e.frame_ms);
        for (std::size_t i = 0; i < kCount; ++i) {
            const Result g = run_child(self, kTanks[i].mode, frames);
            if (!g.ok) {
                std::fprintf(stderr, "bench_window_look: the %s run failed\n", kTanks[i].mode);
                return 1;
            }
            tanks[i].push_back(g.frame_ms);
            last[i] = g;
        }
    }
    const double base = bench::median(empty);
    std::printf(
        "window %dx%d while feeding, a tap a second, a push every 2 s; median of %d "
        "rounds, %d frames each%s\n",
        kWidth, kHeight, rounds, frames,
        std::getenv("LIBGL_ALWAYS_SOFTWARE") ? " (software GL)" : "");
    std::printf("%-40s %10s %10s %8s %10s\n", "", "frame ms", "ratio", "fps", "of 60 fps");
    std::printf("%-40s %10.2f %10.2f %8.0f %9.0f%%\n", "empty SDL window: clear and swap", base,
                1.0, 1000.0 / base, base / (1000.0 / 60) * 100);
    for (std::size_t i = 0; i < kCount; ++i) {
        const double f = bench::median(tanks[i]);
        std::printf("%-40s %10.2f %10.2f %8.0f %9.0f%%\n", kTanks[i].what, f, f / base, 1000.0 / f,
                    f / (1000.0 / 60) * 100);
    }
    for (std::size_t i = 0; i < kCount; ++i)
        std::printf("check %s: %d jellyfish, %d feed emitters\n", kTanks[i].mode, last[i].jellies,
                    last[i].feed);
    return 0;
}
