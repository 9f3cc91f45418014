// Is the tank alive? Runs the aquarium headless with a stocked tank 1 for ten game minutes, left
// alone and with a tap every few seconds, and reports how the jellyfish use the water:
//
//   wall%    share of the time a jellyfish's bell is within 0.3 of a wall (the worst one)
//   cells    of the 27 cells of a 3 x 3 x 3 grid over the tank's water: the fewest one jellyfish
//            visits, and how many they visit together
//   near     mean distance to the nearest other jellyfish, in bell widths (the worst one)
//   turn     the fastest turn seen between two frames, in turns a second
//   jitter   shudders a jellyfish-minute: the bell's motion, or its turn, going back on itself
//            twice within a sixth of a second (against the glass or a neighbour); one change of
//            mind, as when a tap calls it elsewhere, is no shudder
//
// and whether every figure is within the aim (wall% <= 25, cells >= 6 each and >= 20 together,
// near >= 1, turn <= 0.55, jitter <= 2). Exits 1 when one is not.
//
//   tank_alive [--minutes M] [--tap-every S] [--seeds N | --seed N] [--mix NAME]
//              [--runs both|none|taps] [--trace FILE]
//
// Each mix runs untouched and with a tap every S seconds (default 3) at a random point over the
// water, for seeds 1 to N (default 3), or for the one seed given; --runs keeps to one of the two.
//
// --trace writes every jellyfish's bell position and heading each second of the first run it
// makes, as "T NAME X Y Z FX FY FZ" lines, for plotting.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "art/jelly_animation.h"
#include "art/meshes.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "scenes/main_scene.h"
#include "scenes/scenes.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace {

using namespace nl;

constexpr double kFrame = 1.0 / 60.0;
constexpr Ticks kFrameTicks = kTicksPerSecond / 60;
constexpr float kWallBand = 0.3f;
// Turn rates are taken over a tenth of a second: a physics step falls in most frames, not all.
constexpr int kTurnFrames = 6;
constexpr long kShudderFrames = 10;
// Screen rows the taps keep to: under the points label, over the buttons.
constexpr float kUnderThePoints = 150.0f;
constexpr float kOverTheButtons = 1000.0f;

struct Stock {
    int kind;
    int count;
};
struct Mix {
    const char* name;
    std::vector<Stock> stock;
};
const std::vector<Mix> kMixes = {
    {"eight_k1", {{1, 8}}},
    {"k1_k4_k6", {{1, 3}, {4, 3}, {6, 2}}},
    {"k2_k5", {{2, 2}, {5, 2}}},
    {"one_k3", {{3, 1}}},
};

struct Aim {
    double wall_share = 0.25;
    int cells_each = 6;
    int cells_all = 20;
    double nearest_widths = 1.0;
    double turns_per_second = 0.55;
    double reversals_per_minute = 2.0;
};

// What one jellyfish did.
struct Track {
    Object* object = nullptr;
    float radius = 0.5f;
    std::array<bool, 27> cells{};
    long samples = 0;
    long near_wall = 0;
    double nearest_sum = 0.0;
    long nearest_samples = 0;
    double max_turn = 0.0;  // radians a second
    long reversals = 0;
    long last_reversal = -1000;  // the sample it last went back on itself
    Vec3 last{0.0f}, last_step{0.0f};
    Quat last_rotation{1, 0, 0, 0};
    Vec3 last_axis{0.0f};
    std::array<Quat, kTurnFrames> rotations{};  // the last few frames', for the turn rate
    bool has_last = false;

    Vec3 bell() const {
        return object->transform().position();
    }
};

struct Figures {
    double wall_share = 0.0;  // the worst jellyfish's
    int cells_each = 27;      // the fewest
    int cells_all = 0;
    double nearest_widths = 1e9;  // the worst; 1e9 with one jellyfish
    double turns_per_second = 0.0;
    double reversals_per_minute = 0.0;  // over all jellyfish
};

class Tank {
public:
    Tank(const Mix& mix, std::uint64_t seed, double tap_every)
        : tap_every_(tap_every), tap_random_(seed * 7919u) {
        AppSetup setup;
        setup.device.clock = &clock_;
        setup.device.log = &log_;
        setup.device.system_language = [] { return std::string("English"); };
        setup.device.network_reachable = [] { return true; };
        setup.device.open_url = [](const std::string&) {};
        setup.make_audio = [] { return std::make_unique<SilentAudio>(0.5); };
        setup.store = prefs_.get();
        setup.seed = seed;
        prefs_->set_int("st_start01", 1);
        prefs_->set_int("tutorial", 100);
        for (const Stock& s : mix.stock) {
            prefs_->set_int(keys::syoji(s.kind), s.count);
            for (int i = 1; i <= s.count; ++i)
                prefs_->set_int(keys::kurage_p(s.kind, i),
                                catalogue::placement_of_tank(0));
        }
        GameHooks hooks;
        hooks.register_clips = register_game_clips;
        app_.emplace(setup, hooks);
        engine_ = &app_->engine();
        engine_->register_scene("main_s", build_main_scene);
        {
            Engine::BuildScope scope(*engine_);
            engine_->create("score").add<score>();
        }
        engine_->load_scene_now("main_s");
        frame();
        frame();
        // The front glass on the screen, cut to what lies under the points and above the
        // buttons.
        const Camera& cam = *engine_->find("Main Camera")->get<Camera>();
        const art::Box water = art::kTankInner;
        const Vec3 a = cam.world_to_screen(Vec3(water.low.x, water.high.y, water.low.z));
        const Vec3 b = cam.world_to_screen(Vec3(water.high.x, water.low.y, water.low.z));
        tap_area_.low = Vec2(a.x, std::max(a.y, kUnderThePoints));
        tap_area_.high = Vec2(b.x, std::min(b.y, kOverTheButtons));
        for (Object* o : engine_->find_all_with_tag("Player")) {
            Track t;
            t.object = o;
            // The drawn bell, whatever the body that carries it.
            if (const auto* look = o->get<art::JellyAnimation>()) {
                const Vec3 s = o->transform().lossy_scale();
                t.radius = art::jelly_look(look->kind()).size * 0.5f *
                           std::max({s.x, s.y, s.z});
            }
            tracks_.push_back(t);
        }
    }
    ~Tank() {
        app_.reset();
        score::reset_class_state();
    }

    std::size_t jellyfish() const { return tracks_.size(); }

    void run(double seconds, std::FILE* trace) {
        const long n = std::lround(seconds / kFrame);
        double next_tap = tap_every_;
        for (long i = 0; i < n; ++i) {
            PointerInput& p = engine_->pointer();
            if (tap_every_ > 0.0 && engine_->time() >= next_tap) {
                next_tap += tap_every_;
                // Anywhere over the water's front glass, between the points label and the
                // buttons.
                std::uniform_real_distribution<float> x(tap_area_.low.x, tap_area_.high.x),
                    y(tap_area_.low.y, tap_area_.high.y);
                p.position = Vec2(x(tap_random_), y(tap_random_));
                p.down = true;
                frame();
                p.up = true;
            }
            frame();
            sample();
            if (trace && i % 60 == 0)
                for (const Track& t : tracks_) {
                    const Vec3 b = t.bell();
                    const Vec3 f = t.object->transform().forward();
                    std::fprintf(trace, "%.0f %s %.2f %.2f %.2f %.2f %.2f %.2f\n", engine_->time(),
                                 t.object->name().c_str(), b.x, b.y, b.z, f.x, f.y, f.z);
                }
        }
    }

    Figures figures() const {
        Figures f;
        std::array<bool, 27> all{};
        long reversals = 0;
        double minutes = 0.0;
        for (const Track& t : tracks_) {
            f.wall_share = std::max(f.wall_share, static_cast<double>(t.near_wall) /
                                                      static_cast<double>(std::max(1L, t.samples)));
            int cells = 0;
            for (std::size_t c = 0; c < 27; ++c) {
                cells += t.cells[c] ? 1 : 0;
                all[c] = all[c] || t.cells[c];
            }
            f.cells_each = std::min(f.cells_each, cells);
            if (t.nearest_samples > 0)
                f.nearest_widths = std::min(f.nearest_widths, t.nearest_sum /
                                                                  static_cast<double>(
                                                                      t.nearest_samples) /
                                                                  (2.0 * t.radius));
            f.turns_per_second = std::max(f.turns_per_second, t.max_turn / (2.0 * 3.14159265));
            reversals += t.reversals;
            minutes += static_cast<double>(t.samples) * kFrame / 60.0;
        }
        f.cells_all = static_cast<int>(std::count(all.begin(), all.end(), true));
        f.reversals_per_minute = minutes > 0.0 ? static_cast<double>(reversals) / minutes : 0.0;
        return f;
    }

private:
    void frame() {
        clock_.advance(kFrameTicks);
        engine_->frame(kFrame);
    }

    void sample() {
        const art::Box box = art::kTankInner;
        const Vec3 size = box.high - box.low;
        std::vector<Vec3> bells;
        for (const Track& t : tracks_)
            bells.push_back(t.bell());
        for (std::size_t i = 0; i < tracks_.size(); ++i) {
            Track& t = tracks_[i];
            const Vec3 b = bells[i];
            ++t.samples;
            const Vec3 low_gap = b - box.low - Vec3(t.radius);
            const Vec3 high_gap = box.high - b - Vec3(t.radius);
            const float gap = std::min({low_gap.x, low_gap.y, low_gap.z, high_gap.x, high_gap.y,
                                        high_gap.z});
            if (gap < kWallBand) ++t.near_wall;
            const Vec3 cell = glm::clamp(glm::floor((b - box.low) / size * 3.0f), Vec3(0.0f),
                                         Vec3(2.0f));
            t.cells[static_cast<std::size_t>(cell.x + 3.0f * cell.y + 9.0f * cell.z)] = true;
            float nearest = 1e9f;
            for (std::size_t j = 0; j < bells.size(); ++j)
                if (j != i) nearest = std::min(nearest, glm::distance(b, bells[j]));
            if (bells.size() > 1) {
                t.nearest_sum += nearest;
                ++t.nearest_samples;
            }
            // Motion between frames, as a viewer sees it.
            const Quat q = t.object->transform().rotation();
            if (t.has_last) {
                const Vec3 step = b - t.last;
                const Quat turn = q * glm::inverse(t.last_rotation);
                const float w = std::clamp(std::abs(turn.w), 0.0f, 1.0f);
                const float angle = 2.0f * std::acos(w);
                if (t.samples > kTurnFrames) {
                    const Quat before = t.rotations[static_cast<std::size_t>(t.samples % kTurnFrames)];
                    const float cos_half = std::clamp(std::abs(glm::dot(q, before)), 0.0f, 1.0f);
                    t.max_turn = std::max(t.max_turn, 2.0 * std::acos(static_cast<double>(
                                                                cos_half)) /
                                                          (kTurnFrames * kFrame));
                }
                Vec3 axis(turn.x, turn.y, turn.z);
                if (turn.w < 0.0f) axis = -axis;
                // Only motion worth seeing counts: a tenth of the swim speed, a turn of a
                // twentieth of a turn a second.
                const float slow = static_cast<float>(0.03 * kFrame);
                const float still = static_cast<float>(0.05 * 2.0 * 3.14159265 * kFrame);
                bool reversed = glm::length(step) > slow && glm::length(t.last_step) > slow &&
                                glm::dot(step, t.last_step) < 0.0f;
                reversed = reversed || (angle > still && glm::length(t.last_axis) > 0.0f &&
                                        glm::dot(axis, t.last_axis) < 0.0f);
                if (reversed) {
                    if (t.samples - t.last_reversal <= kShudderFrames) ++t.reversals;
                    t.last_reversal = t.samples;
                }
                t.last_step = step;
                t.last_axis = angle > still ? axis : Vec3(0.0f);
            }
            t.rotations[static_cast<std::size_t>(t.samples % kTurnFrames)] = q;
            t.last = b;
            t.last_rotation = q;
            t.has_last = true;
        }
    }

    std::unique_ptr<Prefs> prefs_ = make_memory_prefs();
    ManualClock clock_{ticks_from_civil(CivilTime{2026, 5, 1, 12, 0, 0})};
    Log log_;
    std::optional<AppContext> app_;
    Engine* engine_ = nullptr;
    double tap_every_ = 0.0;  // seconds; 0: untouched
    struct {
        Vec2 low{0.0f}, high{0.0f};
    } tap_area_;  // screen points
    std::mt19937 tap_random_;
    std::vector<Track> tracks_;
};

bool within(const Figures& f, const Aim& a) {
    return f.wall_share <= a.wall_share && f.cells_each >= a.cells_each &&
           f.cells_all >= a.cells_all && f.nearest_widths >= a.nearest_widths &&
           f.turns_per_second <= a.turns_per_second &&
           f.reversals_per_minute <= a.reversals_per_minute;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10.0;
    double tap_every = 3.0;
    int seeds = 3;
    int first_seed = 1;
    std::string only;
    std::string runs = "both";
    std::FILE* trace = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--minutes") == 0) {
            minutes = std::max(0.1, std::atof(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--tap-every") == 0) {
            tap_every = std::max(0.5, std::atof(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--seeds") == 0) {
            seeds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            first_seed = std::max(1, std::atoi(argv[i + 1]));
            seeds = first_seed;
        } else if (std::strcmp(argv[i], "--mix") == 0) {
            only = argv[i + 1];
        } else if (std::strcmp(argv[i], "--runs") == 0 &&
                   (std::strcmp(argv[i + 1], "both") == 0 ||
                    std::strcmp(argv[i + 1], "none") == 0 ||
                    std::strcmp(argv[i + 1], "taps") == 0)) {
            runs = argv[i + 1];
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            trace = std::fopen(argv[i + 1], "w");
            if (!trace) {
                std::fprintf(stderr, "cannot write %s\n", argv[i + 1]);
                return 2;
            }
        } else {
            std::fprintf(stderr,
                         "usage: tank_alive [--minutes M] [--tap-every S] [--seeds N | --seed N] "
                         "[--mix NAME] [--runs both|none|taps] [--trace FILE]\n");
            return 2;
        }
    }
    const Aim aim;
    bool all_within = true;
    std::printf("%.0f game minutes a run; aim: wall%% <= %.0f, cells >= %d each and >= %d "
                "together, near >= %.1f, turn <= %.2f, jitter <= %.1f\n",
                minutes, aim.wall_share * 100.0, aim.cells_each, aim.cells_all,
                aim.nearest_widths, aim.turns_per_second, aim.reversals_per_minute);
    std::printf("%-10s %-9s %4s %4s %7s %6s %5s %6s %6s %7s\n", "mix", "taps", "seed", "n",
                "wall%", "cells", "all", "near", "turn", "jitter");
    for (const Mix& mix : kMixes) {
        if (!only.empty() && only != mix.name) continue;
        for (double taps : {0.0, tap_every}) {
            if (runs != "both" && (taps > 0.0) != (runs == "taps")) continue;
            for (int seed = first_seed; seed <= seeds; ++seed) {
                Tank tank(mix, static_cast<std::uint64_t>(seed), taps);
                tank.run(minutes * 60.0, trace);
                if (trace) std::fclose(trace);
                trace = nullptr;
                const Figures f = tank.figures();
                const bool ok = within(f, aim);
                all_within = all_within && ok;
                char near[16] = "-";
                if (f.nearest_widths < 1e8)
                    std::snprintf(near, sizeof near, "%.2f", f.nearest_widths);
                char every[16] = "none";
                if (taps > 0.0) std::snprintf(every, sizeof every, "every %.0fs", taps);
                std::printf("%-10s %-9s %4d %4zu %7.1f %6d %5d %6s %6.2f %7.2f %s\n", mix.name,
                            every, seed, tank.jellyfish(),
                            f.wall_share * 100.0, f.cells_each, f.cells_all, near,
                            f.turns_per_second, f.reversals_per_minute, ok ? "" : "  <- off aim");
                std::fflush(stdout);
            }
        }
    }
    std::printf(all_within ? "every run within the aim\n" : "some runs off the aim\n");
    return all_within ? 0 : 1;
}
