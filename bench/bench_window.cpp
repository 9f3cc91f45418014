// The window's cost: "main_s" with eight jellyfish (one of each kind) drawn in a 720 x 1280
// window, against an empty SDL program that only clears and swaps a window of the same size.
// Each side runs as its own process, in alternating rounds in the same run, so that process
// start, first frame and peak memory are measured as a player would meet them. Run it under a
// display (bench.sh uses Xvfb):
//
//   bench_window [frames per round] [rounds]        (defaults: 300, 3)
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/prefs.h"

#include "game_in_window.h"
#include "window_bench.h"

namespace bench = nl::bench;

namespace {

using bench::kHeight;
using bench::kWarmup;
using bench::kWidth;
using bench::now_ns;
using bench::report;

// --- the game: the aquarium with eight jellyfish

int run_game(int frames) {
    nl::testing::GameInWindow game("Japanese", nl::open_sdl_audio());
    nl::Prefs& prefs = game.prefs();
    // One of every kind, more than a tank holds, to draw the most there is.
    nl::testing::save_finished_tutorial(
        prefs, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}});
    prefs.set_int("score_point", 123456);
    if (!game.open("bench_window", kWidth, kHeight)) return 1;

    game.frame();
    const long long first = now_ns();
    // Straight into the aquarium: "score" lives on from the first scene.
    game.engine().load_scene_now("main_s");
    for (int i = 0; i < kWarmup * 3; ++i)
        game.frame();  // the jellyfish drop in and settle
    const int jellies = game.count_active("k_");
    const long long t0 = now_ns();
    for (int i = 0; i < frames; ++i)
        game.frame();
    const double per = static_cast<double>(now_ns() - t0) / frames;
    char extra[64];
    std::snprintf(extra, sizeof extra, "jellyfish %d\n", jellies);
    report(first, per, extra);
    if (const char* shot = std::getenv("BENCH_WINDOW_SHOT")) game.display().save_screenshot(shot);
    return 0;
}

// --- the parent: runs both, alternating, and compares

struct Result {
    double start_ms = 0, frame_ms = 0, peak_mb = 0;
    int jellies = -1;
    bool ok = false;
};

Result run_child(const std::string& self, const char* mode, int frames) {
    const bench::ChildRun c = bench::run_child(self, mode, frames);
    Result r;
    double first = 0, frame_ns = 0, kb = 0, jellies = -1;
    r.ok = c.ok && bench::value_of(c.out, "first_frame", first) &&
           bench::value_of(c.out, "frame_ns", frame_ns) && bench::value_of(c.out, "peak_kb", kb);
    bench::value_of(c.out, "jellyfish", jellies);
    r.start_ms = (first - static_cast<double>(c.spawned_ns)) / 1e6;
    r.frame_ms = frame_ns / 1e6;
    r.peak_mb = kb / 1024.0;
    r.jellies = static_cast<int>(jellies);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const int frames = std::max(10, std::atoi(argv[3]));
        return std::strcmp(argv[2], "empty") == 0 ? bench::run_empty_window("bench_window", frames)
                                                  : run_game(frames);
    }
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string self = bench::self_path();

    // Holding a connection to the display for the whole run keeps an X server from resetting
    // (and turning clients away) each time a child closes its window.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_window: no display (%s); run it under xvfb-run\n",
                     SDL_GetError());
        return 1;
    }
    std::vector<double> es, ef, em, gs, gf, gm;
    int jellies = -1;
    for (int r = 0; r < rounds; ++r) {
        const Result e = run_child(self, "empty", frames);
        const Result g = run_child(self, "game", frames);
        if (!e.ok || !g.ok) {
            std::fprintf(stderr, "bench_window: a run failed (is there a display? try xvfb-run)\n");
            return 1;
        }
        es.push_back(e.start_ms);
        ef.push_back(e.frame_ms);
        em.push_back(e.peak_mb);
        gs.push_back(g.start_ms);
        gf.push_back(g.frame_ms);
        gm.push_back(g.peak_mb);
        jellies = g.jellies;
    }
    const char* gl = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    std::printf("window %dx%d, median of %d rounds, %d frames each%s\n", kWidth, kHeight, rounds,
                frames, gl ? " (software GL)" : "");
    std::printf("%-44s %12s %12s %12s\n", "", "frame ms", "start ms", "peak MB");
    std::printf("%-44s %12.2f %12.1f %12.1f\n", "empty SDL window: clear and swap", bench::median(ef),
                bench::median(es), bench::median(em));
    std::printf("%-44s %12.2f %12.1f %12.1f\n", "main_s with 8 jellyfish", bench::median(gf), bench::median(gs),
                bench::median(gm));
    std::printf("ratio frame time game / empty: %.2f\n", bench::median(gf) / bench::median(ef));
    std::printf("ratio start to first frame game / empty: %.2f\n", bench::median(gs) / bench::median(es));
    std::printf("ratio peak resident memory game / empty: %.2f\n", bench::median(gm) / bench::median(em));
    std::printf("at 60 fps the game's frame uses %.0f%% of a frame\n",
                bench::median(gf) / (1000.0 / 60) * 100);
    std::printf("check: %d jellyfish in the tank\n", jellies);
    SDL_Quit();
    return 0;
}
