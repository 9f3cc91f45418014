// How fast the game simulates: game seconds per wall second of the full tank while feeding,
// headless on a store in memory, and through the script driver on the real SQLite store in a
// fresh data folder (what scenario tests and soak runs pay). Several runs of each; the median and
// the spread (lowest .. highest). The rate is itself a ratio against the real time it simulates.
// The memory store's rate is also given per second of the processor time the bench had, which
// is what a quiet machine's wall clock would show (a loaded one's counts time spent waiting).
//
// The driver's figure is the difference of a short and a long script, so that the start-up,
// scene loads and the store's creation cancel out: only the simulated minutes are timed.
//
//   bench_simulation [game seconds per run] [runs]     (defaults: 124, 5)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/script.h"
#include "aquarium_rig.h"
#include "app/game_hooks.h"

namespace {

using bench::kFrame;
using bench::Rig;
using bench::WallClock;

double seconds_since(WallClock::time_point t0) {
    return std::chrono::duration<double>(WallClock::now() - t0).count();
}

// This thread's processor time: on a shared, loaded machine the wall clock also counts the time
// other programs held the core, this does not.
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Spread {
    double median, low, high;
};
Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

struct Rate {
    double wall, cpu;  // game seconds per wall second, per second of processor time
};

// A fresh full tank on a memory store over `secs`; negative when the tank is not full.
Rate memory_store_rate(double secs) {
    Rig full(true);
    if (bench::count_objects(*full.engine, "k_") != 8) return {-1.0, -1.0};
    const int frames = static_cast<int>(secs / kFrame);
    const auto t0 = WallClock::now();
    const double c0 = cpu_seconds();
    full.run(frames);
    const double c1 = cpu_seconds();
    return {frames * kFrame / seconds_since(t0), frames * kFrame / std::max(1e-9, c1 - c0)};
}

// The same tank through the driver: a returning player's save, into the aquarium, then `minutes`
// rounds of a feeding with a tap every second, the cooldown skipped on the wall clock, and the
// feed button pressed again.
constexpr int kRoundSeconds = 62;
std::string tank_script(int minutes) {
    std::ostringstream s;
    s << "pref-int st_start01 1\npref-int tutorial 100\n"
         "pref-int bust_on 1\npref-text count_t \"60\"\n";
    for (const char* key : {"kurage1_1_p", "kurage1_2_p", "kurage1_3_p", "kurage4_1_p",
                            "kurage4_2_p", "kurage4_3_p", "kurage6_1_p", "kurage6_2_p"})
        s << "pref-int " << key << " 2\n";
    s << "start\nframes 2\nclick start\nwait-scene main_s\n";
    for (int m = 0; m < minutes; ++m) {
        for (int i = 0; i < 60; ++i)
            s << "tap 360 640\nframes 58\n";
        s << "frames 60\nclock +7200\nframes 60\nclick bust\n";
    }
    s << "frames 2\nexpect objects k_ 8\nexpect field bust_on 1\n";
    return s.str();
}

// Wall seconds of one driver run of `script`, or a negative number when it failed.
double driver_run(const std::string& folder, const std::string& script, const nl::GameHooks& h) {
    const std::string path = folder + "/tank.script";
    std::ofstream(path) << script;
    nl::ScriptOptions o;
    o.script_path = path;  // no data folder: a fresh one with a new store each run
    o.language = "English";
    std::ostringstream out, err;
    // Each run is a new process's worth of game: the last one ended with a quit.
    h.reset_class_state();
    const auto t0 = WallClock::now();
    const int rc = nl::run_script(o, h, out, err);
    const double wall = seconds_since(t0);
    if (rc != 0) {
        std::fprintf(stderr, "the driver run failed (%d): %s%s\n", rc, out.str().c_str(),
                     err.str().c_str());
        return -1.0;
    }
    return wall;
}

}  // namespace

int main(int argc, char** argv) {
    const int secs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 124;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    const nl::GameHooks hooks = nl::game_hooks();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("nerilune-bench-sim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const int rounds = std::max(1, secs / kRoundSeconds);
    const std::string short_script = tank_script(0);
    const std::string long_script = tank_script(rounds);

    // Alternating, so that drift in the machine's speed hits both alike.
    std::vector<double> memory, memory_cpu, driver;
    for (int r = 0; r < runs; ++r) {
        const Rate rate = memory_store_rate(secs);
        memory.push_back(rate.wall);
        memory_cpu.push_back(rate.cpu);
        if (memory.back() < 0) {
            std::fprintf(stderr, "the tank in memory does not hold its eight jellyfish\n");
            return 1;
        }
        const double a = driver_run(folder.string(), short_script, hooks);
        const double b = driver_run(folder.string(), long_script, hooks);
        if (a < 0 || b < 0) return 1;
        driver.push_back(rounds * kRoundSeconds / std::max(1e-9, b - a));
    }
    std::filesystem::remove_all(folder);

    const Spread m = spread(memory), mc = spread(memory_cpu), d = spread(driver);
    std::printf("simulation of the full tank while feeding, %d runs of %d game seconds\n", runs,
                secs);
    std::printf("%-44s %14s %20s\n", "", "game s/wall s", "spread");
    std::printf("%-44s %14.0f %9.0f .. %-9.0f\n", "headless, store in memory", m.median, m.low,
                m.high);
    std::printf("%-44s %14.0f %9.0f .. %-9.0f\n", "  the same per second of processor time", mc.median,
                mc.low, mc.high);
    std::printf("%-44s %14.0f %9.0f .. %-9.0f\n", "script driver, SQLite store in a data folder",
                d.median, d.low, d.high);
    std::printf("ratio memory / driver: %.1f\n", m.median / d.median);
    std::printf("goal: at least 3000 on a store in memory (%.2f of it)\n", m.median / 3000.0);
    return 0;
}
