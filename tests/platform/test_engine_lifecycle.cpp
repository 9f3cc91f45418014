// Lifecycle hooks and the order of one frame.

#include <functional>

#include "test_engine_support.h"

namespace nl::testing {
namespace {

using nl::testing::PrintTo;

// Writes "<id>.<hook>" for every lifecycle hook; per-frame hooks only when asked.
class Recorder : public Component {
public:
    // The call log is held by reference, so all recorders of a scenario write into one list and
    // their relative order can be checked. The log has to outlive them.
    Recorder(Calls& calls, std::string id, bool per_frame)
        : calls_(calls), id_(std::move(id)), per_frame_(per_frame) {}

    // These callbacks run after the hook has noted itself, so whatever they trigger appears later
    // in the log than the hook that caused it.
    std::function<void()> on_create_do;
    std::function<void()> on_destroy_do;
    std::function<void(std::uint64_t frame)> on_frame_do;

    void on_create() override {
        note("create");
        if (on_create_do) on_create_do();
    }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_start() override { note("start"); }
    void on_frame() override {
        if (per_frame_) note("frame");
        // Runs even when per_frame is false, so a scenario can act during a frame without filling
        // the log with frame entries.
        if (on_frame_do) on_frame_do(engine().frame_count());
    }
    void on_destroy() override {
        note("destroy");
        if (on_destroy_do) on_destroy_do();
    }

private:
    void note(const char* hook) { calls_.add(id_ + "." + hook); }
    Calls& calls_;
    std::string id_;
    bool per_frame_;
};

// What a scenario may do: make recorded objects and run frames.
struct Stage {
    // Engine and log are borrowed from the fixture, which lives longer than the stage built in the
    // test body.
    Engine& engine;
    Calls& calls;
    std::function<void(int)> frames;

    Object& obj(const std::string& id, Object* parent = nullptr, bool active = true) {
        Object& o = engine.create(id, parent);
        // The object has no components yet when it is switched off, so this leaves no entry in the
        // log. A recorder added afterwards finds the object already inactive.
        o.set_active(active);
        return o;
    }
    Recorder& rec(Object& o, bool per_frame = false) {
        // The recorder takes the object's own name, which is how an instantiated template shows up
        // as "k_1(Clone)".
        return o.add<Recorder>(calls, o.name(), per_frame);
    }
    Recorder& rec(const std::string& id, Object* parent = nullptr, bool per_frame = false) {
        return rec(obj(id, parent), per_frame);
    }
};

struct LifecycleCase {
    const char* name;
    std::function<void(Stage&)> run;
    // The whole log on one line, entries separated by spaces, with a bar before each frame that
    // was run. Entries ahead of the first bar happened immediately, outside any frame.
    const char* expected;
};

class Lifecycle : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(Lifecycle, CallsHooksInOrder) {
    Stage s{engine, calls, [this](int n) { frames(n); }};
    GetParam().run(s);
    EXPECT_EQ(calls.line(), GetParam().expected);
}

const LifecycleCase kLifecycleCases[] = {
    {"CreatedActiveWakesAtOnce",
     [](Stage& s) {
         // Adding a component to an active object runs create and enable inside the call; start
         // waits for the next frame and comes just before the first frame hook.
         s.rec("a", nullptr, true);
         s.frames(2);
     },
     "a.create a.enable | a.start a.frame | a.frame"},
    {"CreatedInactiveWakesWhenFirstActivated",
     [](Stage& s) {
         Object& a = s.obj("a", nullptr, false);
         // Nothing is recorded for this add, because even create waits until the object is first
         // active.
         s.rec(a, true);
         s.frames(1);
         a.set_active(true);
         s.frames(1);
     },
     "| a.create a.enable | a.start a.frame"},
    {"ReactivationEnablesWithoutSecondCreateOrStart",
     [](Stage& s) {
         Object& a = s.rec("a", nullptr, true).object();
         s.frames(1);
         a.set_active(false);
         s.frames(1);
         // Only enable answers the second activation. Create and start have each run once and are
         // not repeated.
         a.set_active(true);
         s.frames(1);
     },
     "a.create a.enable | a.start a.frame a.disable | a.enable | a.frame"},
    {"ParentActivationWakesAndSleepsChildren",
     [](Stage& s) {
         Object& p = s.obj("p", nullptr, false);
         // The child is active in its own right but sleeps because its parent does. Waking needs
         // both, and the parent's switch reaches the child immediately. Start is absent since the
         // child is asleep again when the frame comes.
         s.rec("c", &p);
         p.set_active(true);
         p.set_active(false);
         s.frames(1);
     },
     "c.create c.enable c.disable |"},
    {"InactiveChildStaysAsleepWithItsParent",
     [](Stage& s) {
         Object& p = s.obj("p", nullptr, false);
         Object& c = s.obj("c", &p, false);
         s.rec(c);
         // Waking the parent leaves the child's own switch off, so the frame passes without an
         // entry until the child itself is activated.
         p.set_active(true);
         s.frames(1);
         c.set_active(true);
     },
     "| c.create c.enable"},
    {"BuildScopeWakesAfterTheWholeBuildInCreationOrder",
     [](Stage& s) {
         {
             // Both recorders stay unwoken until this scope ends, which is why "built" comes
             // before either create. Waking then follows the order of the objects, not that of the
             // added components.
             Engine::BuildScope scope(s.engine);
             Object& a = s.obj("a");
             s.rec("b", &a);
             s.rec(a);  // a's component comes last but a was created first
             s.calls.add("built");
         }
         s.frames(1);
     },
     "built a.create a.enable b.create b.enable | a.start b.start"},
    {"TemplateWakesAfterTheWholeBuild",
     [](Stage& s) {
         const Template t{"k_1", [&s](Object& root) {
                              s.rec(root);
                              s.rec("child", &root);
                              s.calls.add("built");
                          }};
         // No scope is opened here: instantiate() itself holds back waking until the build
         // function has returned, then wakes root before child.
         s.engine.instantiate(t);
     },
     "built k_1(Clone).create k_1(Clone).enable child.create child.enable"},
    {"StartOnceBeforeFirstFrameWhateverTheToggles",
     [](Stage& s) {
         Object& a = s.rec("a", nullptr, true).object();
         // Switching off and on ahead of the first frame shows up as disable and enable, yet the
         // pending start survives and still runs once.
         a.set_active(false);
         a.set_active(true);
         s.frames(2);
     },
     "a.create a.enable a.disable a.enable | a.start a.frame | a.frame"},
    {"InactiveAtFirstFrameStartsWhenActivated",
     [](Stage& s) {
         Object& a = s.rec("a", nullptr, true).object();
         a.set_active(false);
         // The object sleeps through this frame, so its start is held over to the first frame in
         // which it is active.
         s.frames(1);
         a.set_active(true);
         s.frames(1);
     },
     "a.create a.enable a.disable | a.enable | a.start a.frame"},
    {"DeactivatedInCreateIsNeitherEnabledNorDisabled",
     [](Stage& s) {
         Recorder& r = s.rec(s.obj("a", nullptr, false));
         // Switching off inside create cancels the enable that would follow. Since it was never
         // enabled, no disable is owed either. The later activation goes straight to enable,
         // without a second create.
         r.on_create_do = [&r] { r.object().set_active(false); };
         r.object().set_active(true);
         s.frames(1);
         r.object().set_active(true);
         s.frames(1);
     },
     "a.create | a.enable | a.start"},
    {"CreatedDuringFrameStartsAndRunsNextFrame",
     [](Stage& s) {
         Recorder& a = s.rec("a", nullptr, true);
         a.on_frame_do = [&s](std::uint64_t f) {
             // The first frame counts as 1. The object made in it gets create and enable on the
             // spot, but its start and frame hooks wait for frame 2, where pending starts run
             // before any frame hook.
             if (f == 1) s.rec("b", nullptr, true);
         };
         s.frames(2);
     },
     "a.create a.enable | a.start a.frame b.create b.enable | b.start a.frame b.frame"},
    {"DestroyedDuringFrameSkipsRestAndGoesAtItsEnd",
     [](Stage& s) {
         Recorder& a = s.rec("a", nullptr, true);
         Recorder& b = s.rec("b", nullptr, true);
         a.on_frame_do = [&b](std::uint64_t f) {
             // The mark takes effect immediately for hooks, so b gets no frame call in frame 2,
             // while its disable and destroy wait for the end of that frame.
             if (f == 2) b.object().destroy();
         };
         s.frames(3);
     },
     "a.create a.enable b.create b.enable | a.start b.start a.frame b.frame | a.frame "
     "b.disable b.destroy | a.frame"},
    {"HiddenAndShownDuringFrameAreSkippedAndRunInTheSamePass",
     [](Stage& s) {
         Recorder& a = s.rec("a", nullptr, true);
         Object& p = s.obj("p");
         s.rec("c", &p, true);
         Object& d = s.rec("d", nullptr, true).object();
         s.frames(1);
         d.set_active(false);
         // In frame 2, a runs first and changes what follows it in the same pass. Hiding p
         // disables c before its turn, so c is skipped. Showing d enables it before its turn, and
         // it runs at once because it had already started in frame 1.
         a.on_frame_do = [&](std::uint64_t f) {
             if (f != 2) return;
             p.set_active(false);
             d.set_active(true);
         };
         s.frames(2);
     },
     "a.create a.enable c.create c.enable d.create d.enable | a.start c.start d.start a.frame "
     "c.frame d.frame d.disable | a.frame c.disable d.enable d.frame | a.frame d.frame"},
    {"DestroyingParentTakesChildren",
     [](Stage& s) {
         Object& p = s.rec("p").object();
         s.rec("c", &p);
         s.frames(1);
         p.destroy();
         // This entry lands before the second bar, showing that destroy() by itself calls no
         // hooks. In the teardown the parent gets both its disable and its destroy before the
         // child gets either.
         s.calls.add("marked");
         s.frames(1);
     },
     "p.create p.enable c.create c.enable | p.start c.start marked | p.disable p.destroy "
     "c.disable c.destroy"},
    {"DestroyingInactiveObjectSkipsDisable",
     [](Stage& s) {
         Object& a = s.rec("a").object();
         // Disable is recorded here and not repeated at teardown. Start is missing because the
         // object is inactive when the frame runs.
         a.set_active(false);
         a.destroy();
         s.frames(1);
     },
     "a.create a.enable a.disable | a.destroy"},
    {"NeverActiveObjectGoesSilently",
     [](Stage& s) {
         Object& a = s.obj("a", nullptr, false);
         s.rec(a);
         // An object that never woke had no create, so it gets no destroy hook to match.
         a.destroy();
         s.frames(1);
     },
     "|"},
    {"ObjectDestroyedFromOnDestroyIsTornDownToo",
     [](Stage& s) {
         Recorder& a = s.rec("a");
         Recorder& b = s.rec("b");
         // b is marked while teardown is already under way and must still go in the same frame,
         // which the empty object list confirms. b does start, as it was untouched when the frame
         // began; a was marked earlier and does not.
         a.on_destroy_do = [&b] { b.object().destroy(); };
         a.object().destroy();
         s.frames(1);
         EXPECT_EQ(s.engine.all_objects().size(), 0u);
     },
     "a.create a.enable b.create b.enable | b.start a.disable a.destroy b.disable b.destroy"},
    {"ChildMadeUnderDoomedParentGoesWithIt",
     [](Stage& s) {
         Recorder& p = s.rec("p");
         // The new child appears under a parent that is already being torn down. It is removed
         // with the parent and gets no hooks, not even create.
         p.on_destroy_do = [&s, &p] { s.rec("late", &p.object()); };
         p.object().destroy();
         s.frames(1);
         EXPECT_EQ(s.engine.all_objects().size(), 0u);
     },
     "p.create p.enable | p.disable p.destroy"},
};

INSTANTIATE_TEST_SUITE_P(Engine, Lifecycle, ::testing::ValuesIn(kLifecycleCases), CaseName());

// ---------------------------------------------------------------------------------------------
// One frame, hook by hook.

class Everything : public Component {
public:
    explicit Everything(Calls& calls) : calls_(calls) {}
    void on_create() override {
        // The delay is shorter than the 0.04 s frame used in the test, so this call and the timed
        // sequence both fall due in the first frame.
        invoke(&Everything::call, 0.01);
        start(after_time());
        start(after_next_frame());
        start(at_end_of_frame());
    }
    void on_start() override { calls_.add("start"); }
    void on_physics_step() override { calls_.add("physics"); }
    void on_trigger_enter(Object&) override { calls_.add("trigger"); }
    void on_frame() override { calls_.add("frame"); }
    void on_late_frame() override { calls_.add("late"); }
    void on_destroy() override { calls_.add("destroy"); }

private:
    void call() { calls_.add("invoke"); }
    Sequence after_time() {
        co_await seconds(0.01);
        calls_.add("seq-time");
    }
    Sequence after_next_frame() {
        co_await next_frame();
        calls_.add("seq-next");
    }
    Sequence at_end_of_frame() {
        co_await end_of_frame();
        calls_.add("seq-end");
        // Destroying here, after rendering, puts the teardown at the very end of the frame, with
        // only the scene change behind it.
        object().destroy();
    }
    Calls& calls_;
};

struct LoggingPhysics : PhysicsSystem {
    Engine* engine = nullptr;
    Object* body = nullptr;
    Calls* calls = nullptr;
    void step(float) override {
        calls->add("world");
        // One object plays both sides of the contact, so each world step produces a single trigger
        // entry right after "world".
        engine->dispatch_trigger_enter(*body, *body);
    }
};
struct LoggingInput : InputSystem {
    Calls* calls = nullptr;
    void dispatch() override { calls->add("input"); }
    void after_frame() override { calls->add("input-after"); }
};
struct LoggingRenderer : Renderer {
    Calls* calls = nullptr;
    void render() override { calls->add("render"); }
};

TEST_F(EngineTest, FrameRunsItsStepsInOrder) {
    Object& o = engine.create("o");
    o.add<Everything>(calls);
    LoggingPhysics physics;
    physics.engine = &engine;
    physics.body = &o;
    physics.calls = &calls;
    LoggingInput input;
    input.calls = &calls;
    LoggingRenderer renderer;
    renderer.calls = &calls;
    engine.set_physics(&physics);
    engine.set_input_system(&input);
    engine.set_renderer(&renderer);
    engine.register_scene("next", [this](Engine&) { calls.add("scene-built"); });
    // This only asks for the scene; its builder runs as the last step of the next frame, after
    // objects have been torn down.
    engine.load_scene_async("next");

    // 0.04 s holds two steps of 0.02 s, so "physics world trigger" appears twice. Start precedes
    // the first step, and input comes after the steps but before the frame hooks.
    engine.frame(0.04);  // two fixed steps
    EXPECT_EQ(calls.line(),
              "start physics world trigger physics world trigger input frame input-after invoke "
              "seq-time seq-next late render seq-end destroy scene-built");
}

TEST_F(EngineTest, PhysicsStepsFollowFrameTimeAtFixedStep) {
    struct Steps : Component {
        int n = 0;
        float dt = 0;
        void on_physics_step() override {
            ++n;
            // Within a physics step delta_time() is the fixed step, and afterwards it returns to
            // the frame's own time. The checks below read both.
            dt = engine().delta_time();
        }
    };
    Steps& s = engine.create("s").add<Steps>();
    // A frame of 1/60 s is shorter than a step, so some frames run none and the remainder is
    // carried over to reach 50.
    frames(60, false);
    EXPECT_EQ(s.n, 50);  // 1 s of 0.02 s steps
    EXPECT_FLOAT_EQ(s.dt, Engine::kFixedStep);
    EXPECT_FLOAT_EQ(engine.delta_time(), static_cast<float>(kFrame));
    // 10 s would need 500 steps, but one frame runs at most kMaxStepsPerFrame.
    engine.frame(10.0);  // a stall is not caught up on
    EXPECT_EQ(s.n, 50 + Engine::kMaxStepsPerFrame);
}

// Each frame visits only the components whose class overrides a per-frame hook; an override in
// a base class between counts, and the order stays the order of creation across classes.
TEST_F(EngineTest, PerFrameHooksReachOverridesInBasesAndKeepCreationOrder) {
    struct Base : Component {
        Calls* calls = nullptr;
        std::string id;
        void on_frame() override { calls->add(id + ".frame"); }
    };
    // Adds nothing of its own, so its frame hook is found only if inherited overrides are counted.
    struct Derived : Base {};
    struct Late : Component {
        Calls* calls = nullptr;
        void on_late_frame() override { calls->add("late"); }
        void on_physics_step() override { calls->add("step"); }
    };
    struct Quiet : Component {};
    struct Private : Component {
        Calls* calls = nullptr;

    private:
        // A private override still runs, since the engine calls it through the base class. Finding
        // overrides must not depend on being able to name this member.
        void on_frame() override { calls->add("private.frame"); }
    };
    Base& a = engine.create("a").add<Base>();
    a.calls = &calls;
    a.id = "a";
    engine.create("q").add<Quiet>();
    engine.create("l").add<Late>().calls = &calls;
    Derived& d = engine.create("d").add<Derived>();
    d.calls = &calls;
    d.id = "d";
    engine.create("p").add<Private>().calls = &calls;
    // Exactly one fixed step. Each kind of hook has its own pass over the components, so "l"
    // appears first and last although it was made between "a" and "d".
    engine.frame(0.02);
    EXPECT_EQ(calls.line(), "step a.frame d.frame private.frame late");
}

// Objects destroyed here and there among many leave the rest, their hooks and their order as
// they were: the first and the last made, neighbours, one with no hooks, a whole family.
TEST_F(EngineTest, DestroyingSomeOfManyKeepsTheRestInCreationOrder) {
    struct Ticks : Component {
        Calls* calls = nullptr;
        std::string id;
        void on_frame() override { calls->add(id); }
        void on_physics_step() override { calls->add(id + "s"); }
    };
    struct Quiet : Component {};
    std::vector<Object*> made;
    std::vector<std::string> steps, frames;
    const std::set<int> doomed = {0, 3, 4, 7, 10, 11, 12, 19};
    // Builds the expected lists alongside the objects: every call adds a component, but only
    // survivors are written down, in the order they were added.
    const auto ticks = [&](Object& o, const std::string& id, bool lives) {
        Ticks& t = o.add<Ticks>();
        t.calls = &calls;
        t.id = id;
        if (!lives) return;
        steps.push_back(id + "s");
        frames.push_back(id);
    };
    for (int i = 0; i < 20; ++i) {
        Object& o = engine.create("o" + std::to_string(i));
        const bool lives = doomed.count(i) == 0;
        if (i % 5 == 2) {  // a family, and a component with no hooks among the rest
            o.add<Quiet>();
            // The child shares its parent's fate. Its component is added before the parent's, so
            // "c2" is expected ahead of "2": hooks follow the order of components, not of objects.
            ticks(engine.create("c" + std::to_string(i), &o), "c" + std::to_string(i), lives);
        }
        ticks(o, std::to_string(i), lives);
        made.push_back(&o);
    }
    // Marks are set from last to first, so the result cannot depend on destroying in creation
    // order.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        made[static_cast<std::size_t>(*it)]->destroy();
    engine.frame(0.0);  // torn down at the end of this frame
    // Drops what the survivors logged during the teardown frame, leaving the next frame to be
    // checked alone.
    calls.clear();
    engine.frame(0.02);
    std::vector<std::string> expected = steps;
    // All physics steps come before all frame hooks, so the two lists are joined and not
    // interleaved.
    expected.insert(expected.end(), frames.begin(), frames.end());
    EXPECT_EQ(calls.items, expected);
    EXPECT_EQ(engine.find("o0"), nullptr);
    EXPECT_EQ(engine.find("c7"), nullptr);
    EXPECT_EQ(engine.find("o18"), made[18]);
    // 20 objects and 4 children (of 2, 7, 12 and 17) make 24. Less the 8 doomed and the children
    // of 7 and 12, 14 remain.
    EXPECT_EQ(engine.all_objects().size(), 20u + 4u - doomed.size() - 2u);
}

}  // namespace
}  // namespace nl::testing
