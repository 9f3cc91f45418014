// What the shops' live pictures cost: "shop_kurage" (eight jellyfish drawn small on their
// cards) and the roster of the main screen (eight more over the aquarium), each against the
// same screen with its pictures left out, and an empty SDL program that only clears and swaps a
// window of the same size. Each side runs as its own process, in alternating rounds in the same
// run. Run it under a display (bench.sh uses Xvfb):
//
//   bench_window_shop [frames per round] [rounds]        (defaults: 300, 3)
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

#include "game_in_window.h"
#include "window_bench.h"

namespace bench = nl::bench;

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::now_ns;

struct Screen {
    const char* mode;
    const char* what;
    const char* scene;
    const char* panel;  // shown over the scene, or nullptr
    bool pictures;
};
const Screen kScreens[] = {
    {"shop_bare", "jellyfish shop, no pictures", "shop_kurage", nullptr, false},
    {"shop", "jellyfish shop with its 8 pictures", "shop_kurage", nullptr, true},
    {"roster_bare", "aquarium + roster, no pictures", "main_s", "kurage_dashi", false},
    {"roster", "aquarium + roster with its 8 pictures", "main_s", "kurage_dashi", true},
};

int run_screen(const Screen& s, int frames) {
    nl::testing::GameInWindow game("English");
    // Half the kinds owned: four live portraits and four silhouettes.
    nl::testing::save_finished_tutorial(game.prefs(), {{1, 2}, {2, 1}, {4, 2}, {6, 1}});
    if (!game.open("bench_window_shop", kWidth, kHeight)) return 1;
    game.frame();
    nl::Engine& e = game.engine();
    e.load_scene_now(s.scene);
    if (s.panel)
        if (nl::Object* p = e.find_any(s.panel)) p->set_active(true);
    if (!s.pictures)
        for (nl::ModelView* v : e.all_components<nl::ModelView>())
            v->object().set_active(false);
    for (int i = 0; i < bench::kWarmup * 3; ++i)
        game.frame();
    int views = 0;
    for (nl::ModelView* v : e.all_components<nl::ModelView>())
        views += v->object().active_in_hierarchy();
    const long long t0 = now_ns();
    for (int i = 0; i < frames; ++i)
        game.frame();
    std::printf("frame_ns %.0f\nviews %d\n", static_cast<double>(now_ns() - t0) / frames, views);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const int frames = std::max(10, std::atoi(argv[3]));
        if (std::strcmp(argv[2], "empty") == 0)
            return bench::run_empty_window("bench_window_shop", frames);
        for (const Screen& s : kScreens)
            if (std::strcmp(argv[2], s.mode) == 0) return run_screen(s, frames);
        return 2;
    }
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string self = bench::self_path();
    constexpr std::size_t kCount = sizeof kScreens / sizeof kScreens[0];
    std::vector<double> empty;
    std::vector<std::vector<double>> times(kCount);
    std::vector<int> views(kCount, -1);
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t i = 0; i <= kCount; ++i) {
            const char* mode = i == kCount ? "empty" : kScreens[i].mode;
            const bench::ChildRun c = bench::run_child(self, mode, frames);
            double ns = 0, v = -1;
            if (!c.ok || !bench::value_of(c.out, "frame_ns", ns)) {
                std::fprintf(stderr, "bench_window_shop: the %s run failed (is there a display?)\n",
                             mode);
                return 1;
            }
            if (i == kCount) {
                empty.push_back(ns / 1e6);
            } else {
                times[i].push_back(ns / 1e6);
                bench::value_of(c.out, "views", v);
                views[i] = static_cast<int>(v);
            }
        }
    }
    const double base = bench::median(empty);
    std::printf("window %dx%d; median of %d rounds, %d frames each%s\n", kWidth, kHeight, rounds,
                frames, std::getenv("LIBGL_ALWAYS_SOFTWARE") ? " (software GL)" : "");
    std::printf("%-42s %10s %10s %14s %6s\n", "", "frame ms", "ratio", "with / without",
                "views");
    std::printf("%-42s %10.2f %10.2f\n", "empty SDL window: clear and swap", base, 1.0);
    for (std::size_t i = 0; i < kCount; ++i) {
        const double f = bench::median(times[i]);
        const bool with = kScreens[i].pictures;
        if (with)
            std::printf("%-42s %10.2f %10.2f %14.2f %6d\n", kScreens[i].what, f, f / base,
                        f / bench::median(times[i - 1]), views[i]);
        else
            std::printf("%-42s %10.2f %10.2f %14s %6d\n", kScreens[i].what, f, f / base, "",
                        views[i]);
    }
    return 0;
}
