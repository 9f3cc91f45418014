// The engine's frame cost with a tank's worth of busy objects against an empty frame, measured
// in the same run in alternating rounds so that drift in the machine's speed hits both alike.
//
// Each of the 200 objects carries a component that does some per-frame transform work, keeps
// delayed calls pending (one that re-arms itself, one far off, and a burst that is cancelled
// again), and runs two sequences: one that waits a frame at a time, one that waits seconds and
// restarts itself. That is roughly what the aquarium asks of the engine per jellyfish.
//
//   bench_engine [frames per round] [rounds]     (defaults: 2000, 15)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kObjects = 200;

class Busy : public nl::Component {
public:
    void on_start() override {
        invoke(&Busy::tick, 0.5);
        invoke(&Busy::far_off, 1000.0);
        start(every_frame());
        start(wander(0.7 + 0.01 * static_cast<double>(object().id() % 50)));
    }
    explicit Busy(bool moves) : moves_(moves) {}
    void on_frame() override {
        if (moves_) {
            const float dt = engine().delta_time();
            transform().translate_local(nl::Vec3(0.0f, 0.0f, speed * dt));
            const nl::Quat turn = nl::quat_from_euler(nl::Vec3(0.0f, 30.0f * dt, 0.0f));
            transform().set_rotation(
                nl::slerp(transform().rotation(), turn * transform().rotation(), 0.5f));
        }
        if (engine().frame_count() % 30 == 0) {
            // A tap's worth of bookkeeping: schedule a few and take them back.
            for (int i = 0; i < 3; ++i)
                invoke(&Busy::cancelled, 0.4);
            cancel_invoke(&Busy::cancelled);
        }
    }
    float speed = 0.3f;
    long long ticks = 0;
    long long steps = 0;

private:
    bool moves_;
    void tick() {
        ++ticks;
        invoke(&Busy::tick, 0.5);
    }
    void far_off() {}
    void cancelled() {}
    nl::Sequence every_frame() {
        for (;;) {
            ++steps;
            co_await nl::next_frame();
        }
    }
    nl::Sequence wander(double secs) {
        co_await nl::seconds(secs);
        speed = speed > 0.25f ? 0.2f : 0.3f;
        start(wander(secs));
    }
};

struct Rig {
    std::unique_ptr<nl::Prefs> prefs = nl::make_memory_prefs();
    nl::ManualClock clock;
    nl::Log log;
    nl::Device device;
    std::unique_ptr<nl::Engine> engine;

    explicit Rig(int objects, bool moves = true) {
        device.clock = &clock;
        device.log = &log;
        engine = std::make_unique<nl::Engine>(*prefs, device);
        nl::Object* tank = objects > 0 ? &engine->create("tank") : nullptr;
        for (int i = 0; i < objects; ++i) {
            nl::Object& o = engine->create("k_1(Clone)_" + std::to_string(i % 8 + 1), tank);
            o.set_tag("Player");
            o.transform().set_local_position(
                nl::Vec3(static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)));
            o.add<Busy>(moves);
        }
        for (int i = 0; i < 120; ++i)
            engine->frame(kFrame);  // starts, first calls, warm caches
    }

    double ns_per_frame(int frames) {
        const auto t0 = Clock::now();
        for (int i = 0; i < frames; ++i)
            engine->frame(kFrame);
        const auto t1 = Clock::now();
        return std::chrono::duration<double, std::nano>(t1 - t0).count() / frames;
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    Rig empty(0);
    Rig busy(kObjects);
    Rig still(kObjects, false);  // the same calls and sequences, no transform maths
    std::vector<double> empty_ns, busy_ns, still_ns;
    for (int r = 0; r < rounds; ++r) {
        empty_ns.push_back(empty.ns_per_frame(frames));
        busy_ns.push_back(busy.ns_per_frame(frames));
        still_ns.push_back(still.ns_per_frame(frames));
    }

    // Show that the work really ran: each object's sequences and calls kept going.
    long long steps = 0, ticks = 0;
    const auto all = busy.engine->all_components<Busy>();
    for (const Busy* c : all) {
        steps += c->steps;
        ticks += c->ticks;
    }
    const double ran = 120.0 + static_cast<double>(rounds) * frames;

    const double e = median(empty_ns), b = median(busy_ns), st = median(still_ns);
    std::printf("engine frame, median of %d rounds of %d frames at 1/60 s\n", rounds, frames);
    std::printf("%-44s %12s\n", "", "ns/frame");
    std::printf("%-44s %12.1f\n", "empty engine (no objects)", e);
    std::printf("%-44s %12.1f\n", "200 objects: on_frame, delayed calls, sequences", b);
    std::printf("%-44s %12.1f\n", "  the same without the transform maths", st);
    std::printf("ratio busy / empty: %.1f\n", b / e);
    std::printf("ratio without maths / empty: %.1f\n", st / e);
    std::printf(
        "per object: %.1f ns (engine bookkeeping %.1f ns); at 60 fps the busy frame uses "
        "%.3f%% of a frame\n",
        (b - e) / kObjects, (st - e) / kObjects, b / (kFrame * 1e9) * 100.0);
    std::printf(
        "check: %zu objects, %.2f sequence steps and %.3f delayed calls per object per "
        "frame\n",
        all.size(), static_cast<double>(steps) / static_cast<double>(all.size()) / ran,
        static_cast<double>(ticks) / static_cast<double>(all.size()) / ran);
    return 0;
}
