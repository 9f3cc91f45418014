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

#include "aquarium_rig.h"

namespace {

using bench::kFrame;
using bench::Rig;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
        bench::count_objects(*full.engine, "k_"), bench::count_objects(*full.engine, "score_ti(Clone)"),
        bench::count_objects(*full.engine, "scoreTextTemplate(Clone)"), s->bust_on,
        static_cast<double>(s->score_point - points_before) / secs);
    return 0;
}
