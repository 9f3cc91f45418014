// The window as a player's machine feels it, each side in a process of its own, in alternating
// rounds of the same run (bench.sh runs it under Xvfb):
//   frame   a full tank while feeding (three kind 1, three kind 4, two kind 6), with a tap a
//           second, each frame timed, against an empty SDL window of the same size and context
//           that only clears and swaps; again with two renderer threads (LP_NUM_THREADS=2,
//           llvmpipe's own knob)
//   start   spawn to the first frame shown, on a first run (an empty data folder) and on a
//           returning one (the same folder again), against the empty SDL program
//   memory  peak resident memory of the tank (its music playing) against the empty program: on
//           a first run (the music made and the programs compiled, then kept in an empty cache
//           folder) and on a returning one (both from the cache folder the first run filled)
// Medians, and the spread as the 10th to 90th percentile of every frame (of every run for the
// start); for the frame also the processor time it takes, all threads together (the driver's
// rasteriser threads too), which a busy machine disturbs less than the time on the clock.
//
//   bench_window [frames per round] [rounds]        (defaults: 300, 5)
//   bench_window start [rounds]                      the start figures alone (default: 5)
// The frame figures' tank plays from a cache folder filled before them.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "app/game_hooks.h"

#include "game_in_window.h"
#include "bench_taps.h"
#include "window_bench.h"

namespace bench = nl::bench;

namespace {

using bench::kHeight;
using bench::kWarmup;
using bench::kWidth;
using bench::now_ns;

// --- the game's sides

// The full tank while feeding, a tap a second in the middle of it.
int run_tank(int frames) {
    const char* cache = std::getenv("BENCH_CACHE_DIR");
    nl::testing::GameInWindow game("Japanese", nl::open_sdl_audio(nullptr, cache ? cache : ""));
    if (cache) game.set_cache_dir(cache);
    nl::Prefs& prefs = game.prefs();
    nl::testing::save_finished_tutorial(prefs, {{1, 3}, {4, 3}, {6, 2}});
    prefs.set_int("score_point", 123456);
    prefs.set_int("bust_on", 1);
    prefs.set_text("count_t", "1000000");
    if (!game.open("bench_window", kWidth, kHeight)) return 1;
    auto tap = [](nl::Engine& e) { bench::tap_each_second(e); };
    game.frame(tap);
    const long long first = now_ns();
    // Straight into the aquarium: "score" lives on from the first scene.
    game.engine().load_scene_now("main_s");
    for (int i = 0; i < kWarmup * 5; ++i)
        game.frame(tap);  // the jellyfish drop in and settle; the feed falls
    const int jellies = game.count_active("k_");
    const auto times = bench::timed_frames(frames, [&](int) { game.frame(tap); });
    char extra[64];
    std::snprintf(extra, sizeof extra, "jellyfish %d\n", jellies);
    bench::report(first, times, extra);
    if (const char* shot = std::getenv("BENCH_WINDOW_SHOT")) game.display().save_screenshot(shot);
    return 0;
}

// The game as it starts for a player: the store in the data folder named by BENCH_DATA_DIR,
// the system clock, the sound device, the first scene; it exits a second after its first frame
// (the first run's saves written by then).
int run_start() {
    const char* dir = std::getenv("BENCH_DATA_DIR");
    if (!dir) return 2;
    nl::SystemClock clock;
    nl::Log log;
    log.open_file(nl::data_path(dir, nl::kLogFileName));
    nl::AppSetup setup;
    setup.device.clock = &clock;
    setup.device.log = &log;
    setup.device.data_dir = dir;
    setup.device.system_language = [] { return std::string("Japanese"); };
    setup.device.network_reachable = [] { return false; };
    setup.device.open_url = [](const std::string&) {};
    const std::string cache = nl::data_path(dir, "cache");
    setup.make_audio = [&log, cache] {
        return nl::open_sdl_audio([&log](const std::string& note) { log.write(note); }, cache);
    };
    nl::AppContext app(setup, nl::game_hooks());
    nl::DisplayOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.cache_dir = cache;
    std::string error;
    if (!app.open_window(options, error)) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 1;
    }
    app.start();
    auto frame = [&] {
        app.display()->poll_events();
        app.engine().frame(1.0 / 60.0);
        app.display()->present();
    };
    frame();
    const long long first = now_ns();
    for (int i = 0; i < 60; ++i)
        frame();
    bench::report(first, {});
    return 0;
}

// --- the parent: runs the sides alternating and compares

struct Samples {
    std::vector<double> frame_ms;  // every frame of every run
    std::vector<double> start_ms;  // one per run
    std::vector<double> peak_mb;
    std::vector<double> run_median_ms;  // each run's median frame
    std::vector<double> cpu_ms;         // each run's processor time per frame, all threads
    int jellies = -1;
};

bool run_side(const std::string& self, const char* mode, int frames, Samples& s) {
    const bench::ChildRun c = bench::run_child(self, mode, frames);
    double first = 0, kb = 0, jellies = -1, cpu = 0;
    if (!c.ok || !bench::value_of(c.out, "first_frame", first) ||
        !bench::value_of(c.out, "peak_kb", kb))
        return false;
    s.start_ms.push_back((first - static_cast<double>(c.spawned_ns)) / 1e6);
    s.peak_mb.push_back(kb / 1024.0);
    std::vector<double> times = bench::values_of(c.out, "frame_times");
    for (double& t : times)
        t /= 1e6;
    if (!times.empty()) s.run_median_ms.push_back(bench::median(times));
    s.frame_ms.insert(s.frame_ms.end(), times.begin(), times.end());
    if (bench::value_of(c.out, "jellyfish", jellies)) s.jellies = static_cast<int>(jellies);
    if (bench::value_of(c.out, "cpu_ns", cpu) && cpu > 0) s.cpu_ms.push_back(cpu / 1e6);
    return true;
}

void print_row(const char* what, const std::vector<double>& v, const char* unit) {
    std::printf("  %-40s %9.2f %s   (10%%-90%%: %.2f-%.2f, %zu samples)\n", what,
                bench::median(v), unit, bench::percentile(v, 0.1), bench::percentile(v, 0.9),
                v.size());
}

bool fail(const char* what) {
    std::fprintf(stderr, "bench_window: the %s run failed (is there a display? try xvfb-run)\n",
                 what);
    return false;
}

// The frame: the tank and the empty window, alternating.
bool frame_figures(const std::string& self, int frames, int rounds, const char* title) {
    Samples empty, tank;
    for (int r = 0; r < rounds; ++r) {
        if (!run_side(self, "empty", frames, empty)) return fail("empty window");
        if (!run_side(self, "tank", frames, tank)) return fail("tank");
    }
    std::printf("frame, %s: %d rounds of %d frames\n", title, rounds, frames);
    print_row("empty SDL window: clear and swap", empty.frame_ms, "ms");
    print_row("full tank while feeding", tank.frame_ms, "ms");
    std::printf("  each run's median, tank: %.2f-%.2f ms, empty: %.2f-%.2f ms\n",
                bench::percentile(tank.run_median_ms, 0.0), bench::percentile(tank.run_median_ms, 1.0),
                bench::percentile(empty.run_median_ms, 0.0), bench::percentile(empty.run_median_ms, 1.0));
    std::printf("  ratio frame time tank / empty: %.2f (each run's: %.2f-%.2f)\n",
                bench::median(tank.frame_ms) / bench::median(empty.frame_ms),
                bench::percentile(tank.run_median_ms, 0.0) / bench::percentile(empty.run_median_ms, 1.0),
                bench::percentile(tank.run_median_ms, 1.0) / bench::percentile(empty.run_median_ms, 0.0));
    // What a busy machine disturbs least, and what a battery pays: the work of a frame.
    std::printf("  processor time per frame, all threads: tank %.2f ms, empty %.2f ms, ratio %.2f\n",
                bench::median(tank.cpu_ms), bench::median(empty.cpu_ms),
                bench::median(tank.cpu_ms) / bench::median(empty.cpu_ms));
    std::printf("  ratio peak resident memory tank / empty: %.2f (%.1f / %.1f MB)\n",
                bench::median(tank.peak_mb) / bench::median(empty.peak_mb),
                bench::median(tank.peak_mb), bench::median(empty.peak_mb));
    std::printf("  at 60 fps the tank's frame uses %.0f%% of a frame; check: %d jellyfish\n",
                bench::median(tank.frame_ms) / (1000.0 / 60) * 100, tank.jellies);
    return true;
}

// The memory: the empty program, the tank on a first run (the music made and kept, the programs
// compiled and kept) and on a returning one (both read from the cache the first run filled).
bool memory_figures(const std::string& self, const std::filesystem::path& base, int rounds) {
    Samples empty, first, returning;
    for (int r = 0; r < rounds; ++r) {
        const std::filesystem::path cache = base / ("cache_" + std::to_string(r));
        std::filesystem::remove_all(cache);
        setenv("BENCH_CACHE_DIR", cache.c_str(), 1);
        if (!run_side(self, "empty", 10, empty)) return fail("empty window");
        if (!run_side(self, "tank", 10, first)) return fail("tank, first run");
        if (!run_side(self, "tank", 10, returning)) return fail("tank, returning");
    }
    std::printf("peak resident memory: %d rounds\n", rounds);
    print_row("empty SDL program", empty.peak_mb, "MB");
    print_row("the tank, first run (all made)", first.peak_mb, "MB");
    print_row("the tank, returning (all kept)", returning.peak_mb, "MB");
    std::printf("  ratio peak resident memory tank / empty: first run %.2f, returning %.2f\n",
                bench::median(first.peak_mb) / bench::median(empty.peak_mb),
                bench::median(returning.peak_mb) / bench::median(empty.peak_mb));
    return true;
}

// The start: the empty program, the game on a first run and on a returning one.
bool start_figures(const std::string& self, int rounds) {
    Samples empty, first, returning;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("bench_window_" + std::to_string(getpid()));
    for (int r = 0; r < rounds; ++r) {
        const std::filesystem::path dir = base / std::to_string(r);
        std::filesystem::create_directories(dir);
        setenv("BENCH_DATA_DIR", dir.c_str(), 1);
        if (!run_side(self, "empty", 2, empty)) return fail("empty window");
        if (!run_side(self, "start", 0, first)) return fail("first start");
        if (!run_side(self, "start", 0, returning)) return fail("returning start");
    }
    std::filesystem::remove_all(base);
    std::printf("start to first frame: %d rounds\n", rounds);
    print_row("empty SDL program", empty.start_ms, "ms");
    print_row("the game, first run", first.start_ms, "ms");
    print_row("the game, returning", returning.start_ms, "ms");
    std::printf("  ratio start game / empty: first run %.2f, returning %.2f\n",
                bench::median(first.start_ms) / bench::median(empty.start_ms),
                bench::median(returning.start_ms) / bench::median(empty.start_ms));
    // Each round's sides ran one after the other: their ratio is the least disturbed by a
    // machine whose load changes during the run.
    std::vector<double> first_ratio, returning_ratio;
    for (std::size_t r = 0; r < empty.start_ms.size(); ++r) {
        first_ratio.push_back(first.start_ms[r] / empty.start_ms[r]);
        returning_ratio.push_back(returning.start_ms[r] / empty.start_ms[r]);
    }
    std::printf("  each round's ratio, median (lowest-highest): first run %.2f (%.2f-%.2f), "
                "returning %.2f (%.2f-%.2f)\n",
                bench::median(first_ratio), bench::percentile(first_ratio, 0.0),
                bench::percentile(first_ratio, 1.0), bench::median(returning_ratio),
                bench::percentile(returning_ratio, 0.0), bench::percentile(returning_ratio, 1.0));
    std::printf("  ratio peak resident memory, returning start / empty: %.2f\n",
                bench::median(returning.peak_mb) / bench::median(empty.peak_mb));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const int frames = std::max(2, std::atoi(argv[3]));
        if (std::strcmp(argv[2], "empty") == 0)
            return bench::run_empty_window("bench_window", frames);
        if (std::strcmp(argv[2], "start") == 0) return run_start();
        return run_tank(frames);
    }
    const bool start_only = argc > 1 && std::strcmp(argv[1], "start") == 0;
    const int frames = argc > 1 && !start_only ? std::max(10, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string self = bench::self_path();

    // The tank plays its music, as on a player's machine, even where there is no sound card:
    // SDL's dummy device takes the samples (unless a driver is named).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Holding a connection to the display for the whole run keeps an X server from resetting
    // (and turning clients away) each time a child closes its window.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_window: no display (%s); run it under xvfb-run\n",
                     SDL_GetError());
        return 1;
    }
    const char* gl = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    std::printf("window %dx%d%s\n", kWidth, kHeight, gl ? ", software GL" : "");
    if (start_only) {
        const bool ok = start_figures(self, rounds);
        SDL_Quit();
        return ok ? 0 : 1;
    }
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("bench_window_cache_" + std::to_string(getpid()));
    bool ok = memory_figures(self, base, rounds);
    // The frame figures' tank plays the music the memory figures' first round kept.
    setenv("BENCH_CACHE_DIR", (base / "cache_0").c_str(), 1);
    ok = ok && frame_figures(self, frames, rounds, "renderer threads as the driver chooses");
    // llvmpipe's threads: a laptop with few cores, or a busy one.
    setenv("LP_NUM_THREADS", "2", 1);
    ok = ok && frame_figures(self, frames, rounds, "two renderer threads (LP_NUM_THREADS=2)");
    unsetenv("LP_NUM_THREADS");
    ok = ok && start_figures(self, rounds);
    std::filesystem::remove_all(base);
    SDL_Quit();
    return ok ? 0 : 1;
}
