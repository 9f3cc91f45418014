// Delayed calls and timed sequences.

#include <functional>

#include "test_engine_support.h"

namespace nl::testing {
namespace {

using nl::testing::PrintTo;

// ---------------------------------------------------------------------------------------------
// Delayed calls

class Caller : public Component {
public:
    // Keeps a reference to the log, which must therefore outlive the component. The fixture
    // declares the log before the engine for that reason.
    Caller(Calls& calls, std::string id) : calls_(calls), id_(std::move(id)) {}

    std::vector<std::uint64_t> fired;  // frames in which `fire` ran
    double delay_from_frame = -1;      // when set, the next on_frame invokes `fire` with it
    // The frame in which on_frame made the call, from which the test counts the delay.
    std::uint64_t invoked_in = 0;
    bool cancel_m1_when_called = false;
    bool repeat = false;

    void fire() {
        fired.push_back(engine().frame_count());
        // Asks again from inside the running call. A zero delay has to mean the next frame, or
        // this would go on without end within one frame.
        if (repeat) invoke(&Caller::fire, 0.0);
    }
    void m1() {
        calls_.add(id_ + ".m1");
        // Drops every waiting m1 of this component, including one that is due in the frame now
        // running.
        if (cancel_m1_when_called) cancel_invoke(&Caller::m1);
    }
    void m2() { calls_.add(id_ + ".m2"); }
    void on_frame() override {
        // A negative value means there is nothing to invoke, so a negative delay cannot be tried
        // through on_frame. The "Negative" case calls invoke() directly instead.
        if (delay_from_frame < 0) return;
        invoke(&Caller::fire, delay_from_frame);
        invoked_in = engine().frame_count();
        // Cleared so that the call is made once and not again in each later frame.
        delay_from_frame = -1;
    }

private:
    Calls& calls_;
    std::string id_;
};

struct DelayCase {
    const char* name;
    double delay;
    int frames_before;
    bool from_on_frame;
    int frames_after;  // the call runs in the frame this many frames after the one it was made in
};

class DelayedCallDue : public EngineTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedCallDue, RunsInTheRightFrame) {
    const DelayCase& c = GetParam();
    Caller& caller = engine.create("c").add<Caller>(calls, "c");
    frames(c.frames_before, false);
    // Between frames this is the number of the last frame run. Before the first frame it is 0, so
    // a delay of 0.4 s fires in frame 24.
    std::uint64_t base = engine.frame_count();
    if (c.from_on_frame) {
        caller.delay_from_frame = c.delay;
        frames(1, false);
        // The call was made inside the frame just run, so the count starts from that frame's own
        // number.
        base = caller.invoked_in;
    } else {
        caller.invoke(&Caller::fire, c.delay);
    }
    // Gives up 5 frames after the expected one, so a call that never comes fails the test instead
    // of hanging it.
    while (caller.fired.empty() && engine.frame_count() < base + c.frames_after + 5)
        frames(1, false);
    // Extra frames would reveal a call that runs twice.
    frames(3, false);
    ASSERT_EQ(caller.fired.size(), 1u);
    EXPECT_EQ(caller.fired[0], base + c.frames_after);
}

// A float delay such as 5.3f is a hair above 5.3 s; it must not slip into the following frame.
INSTANTIATE_TEST_SUITE_P(
    Engine, DelayedCallDue,
    ::testing::Values(
        DelayCase{"PointFourBeforeFirstFrame", 0.4, 0, false, 24},
        DelayCase{"PointFourFromFrame", 0.4, 0, true, 24},
        DelayCase{"PointFourLateInTheRun", 0.4, 20000, true, 24},
        DelayCase{"OneSecond", 1.0, 7, false, 60}, DelayCase{"FloatPointThree", 0.3f, 3, true, 18},
        DelayCase{"FloatFivePointThree", 5.3f, 3, true, 318},
        DelayCase{"FloatSixtyLateInTheRun", 60.0f, 200000, false, 3600},
        DelayCase{"FixedStep", 0.02, 1, true, 2}, DelayCase{"OneFrame", 1.0 / 60.0, 1, true, 1},
        DelayCase{"ZeroFromFrame", 0.0, 1, true, 1}, DelayCase{"Negative", -1.0, 1, false, 1}),
    CaseName());

TEST_F(EngineTest, CancelInvokeRemovesOnlyThatMethodOnThatComponent) {
    Caller& a = engine.create("a").add<Caller>(calls, "a");
    Caller& b = engine.create("b").add<Caller>(calls, "b");
    // Two m1 calls with different delays are waiting, and a single cancel must remove both while
    // leaving m2 and the other component's m1.
    a.invoke(&Caller::m1, 0.1);
    a.invoke(&Caller::m1, 0.2);
    a.invoke(&Caller::m2, 0.1);
    b.invoke(&Caller::m1, 0.1);
    a.cancel_invoke(&Caller::m1);
    EXPECT_FALSE(a.is_invoking(&Caller::m1));
    EXPECT_TRUE(a.is_invoking(&Caller::m2));
    EXPECT_TRUE(b.is_invoking(&Caller::m1));
    frames(30, false);
    // Both calls fall due in frame 6 and run in the order they were asked for.
    EXPECT_EQ(calls.line(), "a.m2 b.m1");
    EXPECT_FALSE(b.is_invoking(&Caller::m1));
}

TEST_F(EngineTest, CancelFromACallStopsCallsDueInTheSameFrame) {
    Caller& a = engine.create("a").add<Caller>(calls, "a");
    // Two m1 calls share frame 6 and a third is due in frame 30. The first to run cancels the
    // other two, so one entry is logged in 60 frames.
    a.cancel_m1_when_called = true;
    a.invoke(&Caller::m1, 0.1);
    a.invoke(&Caller::m1, 0.1);
    a.invoke(&Caller::m1, 0.5);
    frames(60, false);
    EXPECT_EQ(calls.line(), "a.m1");
}

TEST_F(EngineTest, DelayedCallsRunOnInactiveObjects) {
    Object& parent = engine.create("p");
    Caller& a = engine.create("a", &parent).add<Caller>(calls, "a");
    Caller& b = engine.create("b").add<Caller>(calls, "b");
    a.invoke(&Caller::m1, 0.1);
    b.invoke(&Caller::m1, 0.1);
    // Covers both ways of being inactive: a through its parent, b by its own flag.
    parent.set_active(false);
    b.object().set_active(false);
    frames(10, false);
    EXPECT_EQ(calls.line(), "a.m1 b.m1");
}

TEST_F(EngineTest, DelayedCallsGoWithTheirObject) {
    Caller& doomed = engine.create("doomed").add<Caller>(calls, "doomed");
    Caller& other = engine.create("other").add<Caller>(calls, "other");
    doomed.invoke(&Caller::m1, 0.1);  // due in frame 6
    doomed.invoke(&Caller::m2, 1.0);
    other.invoke(&Caller::m1, 0.1);
    frames(5, false);
    doomed.object().destroy();  // still there during frame 6, but its calls are gone
    frames(1, false);
    // The destroyed object is freed by the end of frame 6, leaving just "other".
    EXPECT_EQ(engine.all_objects().size(), 1u);
    // Runs past the 1.0 s delay of m2, so a call that outlived its object would show in the log.
    frames(60, false);
    EXPECT_EQ(calls.line(), "other.m1");
}

TEST_F(EngineTest, ZeroDelayCallFromACallRunsNextFrameNotInALoop) {
    Caller& a = engine.create("a").add<Caller>(calls, "a");
    a.repeat = true;
    a.invoke(&Caller::fire, 0.0);
    frames(3, false);
    EXPECT_EQ(a.fired, (std::vector<std::uint64_t>{1, 2, 3}));
}

// ---------------------------------------------------------------------------------------------
// Sequences

// Logs when its coroutine frame is freed, so tests see that a stopped sequence is gone.
struct Guard {
    Calls& calls;
    int* live = nullptr;
    // A null counter is allowed; the guard then just logs its end.
    Guard(Calls& c, int* l) : calls(c), live(l) {
        if (live) ++*live;
    }
    // A copy would lower the counter and log "freed" once more than it should.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
        if (live) --*live;
        calls.add("freed");
    }
};

class Runner : public Component {
public:
    explicit Runner(Calls& calls) : calls_(calls) {}
    // Clears the renderer's pointer to this runner, so that a frame rendered after a scene load
    // does not write to freed memory.
    ~Runner() override {
        if (seen_by) *seen_by = nullptr;
    }

    Runner** seen_by = nullptr;  // cleared when a scene load frees this runner
    std::string phase;           // which part of the frame has run: "frame", "late", "render"
    // One entry for each resumption, such as "+24 frame": 24 frames after the start, with on_frame
    // the last phase seen.
    std::vector<std::string> resumed;
    WaitAwaiter wait_from_frame{Sequence::Wait::none};
    int live = 0;
    bool go = false;
    // Counts how often the condition in until_go was evaluated.
    int asked = 0;

    void on_frame() override {
        // The phase is set before the wait is started. Since rendering leaves it at "render", a
        // sequence resumed ahead of on_frame in a later frame would report "render" instead of
        // "frame".
        phase = "frame";
        if (wait_from_frame.kind == Sequence::Wait::none) return;
        start(wait_once(wait_from_frame));
        // Reset so that the wait is started in one frame only.
        wait_from_frame.kind = Sequence::Wait::none;
    }
    void on_late_frame() override { phase = "late"; }
    void on_disable() override { calls_.add("disable"); }

    Sequence wait_once(WaitAwaiter w) {
        calls_.add("begin");
        // Taken when the body first runs, which is inside start(), so the difference below counts
        // from the frame of the start.
        const std::uint64_t from = engine().frame_count();
        co_await w;
        resumed.push_back("+" + std::to_string(engine().frame_count() - from) + " " + phase);
    }
    Sequence ticking() {
        // This loop has no exit, so the guard can end only when the coroutine itself is destroyed.
        Guard g(calls_, &live);
        for (;;) {
            co_await next_frame();
            calls_.add("tick");
        }
    }
    // Waits n frames before each entry and logs the frame number with it: n = 2 and two times,
    // started before frame 1, gives entries at 2 and 4.
    Sequence every(int n, std::string name, int times) {
        for (int i = 0; i < times; ++i) {
            for (int k = 0; k < n; ++k)
                co_await next_frame();
            calls_.add(name + std::to_string(engine().frame_count()));
        }
    }
    Sequence at_ends(std::string name, int times) {
        for (int i = 0; i < times; ++i) {
            co_await end_of_frame();
            calls_.add(name + std::to_string(engine().frame_count()));
        }
    }
    Sequence restarting(int step) {
        Guard g(calls_, &live);
        co_await seconds(2 * kFrame);
        calls_.add("step" + std::to_string(step));
        // The next step begins inside start(), before this one has ended, so two guards exist for
        // a moment and one remains afterwards.
        if (step < 4) start(restarting(step + 1));
    }
    Sequence until_go(std::string name) {
        co_await until([this] {
            ++asked;
            return go;
        });
        calls_.add(name + std::to_string(engine().frame_count()));
    }
    Sequence go_after_a_frame() {
        co_await next_frame();
        go = true;
        calls_.add("go" + std::to_string(engine().frame_count()));
    }
    Sequence hides_itself() {
        // Passes no counter, so live counts ticking() alone and shows that it did not begin.
        Guard g(calls_, nullptr);
        co_await next_frame();
        calls_.add("before");
        // Turning off its own object does not cut the body short: it runs on to its next wait and
        // is not resumed from there.
        object().set_active(false);
        calls_.add("after");
        start(ticking());  // the object is inactive now: never runs
        co_await next_frame();
        calls_.add("never");
    }

private:
    Calls& calls_;
};

struct PhaseRenderer : Renderer {
    Runner* runner = nullptr;
    void render() override {
        // The pointer is null once a scene load has freed the runner.
        if (runner) runner->phase = "render";
    }
};

class SequenceTest : public EngineTest {
protected:
    SequenceTest() {
        renderer.runner = &runner;
        // Links the two both ways, so that whichever goes first can clear the other's pointer.
        runner.seen_by = &renderer.runner;
        engine.set_renderer(&renderer);
    }
    ~SequenceTest() override {
        // The renderer is a member of this class and goes before the engine in the base class.
        // Without this, the runner freed with the engine would write into a renderer that no
        // longer exists.
        if (renderer.runner) renderer.runner->seen_by = nullptr;
    }
    Runner& runner = engine.create("r").add<Runner>(calls);
    PhaseRenderer renderer;
};

TEST_F(SequenceTest, StartRunsAtOnceUpToTheFirstWait) {
    runner.start(runner.wait_once(next_frame()));
    // No frame has run yet, so the body must have started inside start() itself.
    EXPECT_EQ(calls.line(), "begin");
    EXPECT_TRUE(runner.resumed.empty());
    frames(1, false);
    EXPECT_EQ(runner.resumed.size(), 1u);
}

struct WaitCase {
    const char* name;
    WaitAwaiter wait;
    bool from_on_frame;
    const char* resumed;  // frames after the start, and the last part of the frame that had run
};

class SequenceWait : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWait, ResumesWhenDue) {
    frames(5, false);
    if (GetParam().from_on_frame) {
        runner.wait_from_frame = GetParam().wait;
    } else {
        runner.start(runner.wait_once(GetParam().wait));
    }
    // Longer than the longest wait of 318 frames. The whole list is compared, so a second
    // resumption would fail too.
    frames(400, false);
    EXPECT_EQ(runner.resumed, std::vector<std::string>{GetParam().resumed});
}

// Started in on_frame, an end-of-frame wait still has that frame's end ahead of it, hence +0.
// Started between frames, it has to wait for the end of the next one, hence +1. The other waits
// resume after on_frame and before on_late_frame.
INSTANTIATE_TEST_SUITE_P(
    Engine, SequenceWait,
    ::testing::Values(WaitCase{"SecondsBetweenFrames", seconds(0.4), false, "+24 frame"},
                      WaitCase{"SecondsFromFrame", seconds(0.4), true, "+24 frame"},
                      WaitCase{"FloatSecondsFromFrame", seconds(5.3f), true, "+318 frame"},
                      WaitCase{"ZeroSeconds", seconds(0.0), true, "+1 frame"},
                      WaitCase{"NextFrameBetweenFrames", next_frame(), false, "+1 frame"},
                      WaitCase{"NextFrameFromFrame", next_frame(), true, "+1 frame"},
                      WaitCase{"EndOfFrameBetweenFrames", end_of_frame(), false, "+1 render"},
                      WaitCase{"EndOfFrameFromFrame", end_of_frame(), true, "+0 render"}),
    CaseName());

struct StopCase {
    const char* name;
    std::function<void(Engine&, Object&)> stop;
    const char* expected;
};

class SequenceStop : public SequenceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceStop, EndsAndFreesTheSequence) {
    engine.register_scene("other", [](Engine& e) { e.create("other"); });
    runner.start(runner.ticking());
    frames(2, false);
    GetParam().stop(engine, runner.object());
    // Marks the moment the stop call returned, so the log shows what happened inside the call and
    // what was left to later frames.
    calls.add("stopped");
    frames(3, false);
    // Reads just the log, because the scene-load cases have freed the runner by now.
    EXPECT_EQ(calls.line(), GetParam().expected);
}

// Deactivating disables at once and frees the sequence in a later frame. Destroying leaves both to
// a later frame, with no further tick. An immediate load does everything inside the call, and an
// async load allows one more tick. Stopping by hand does not disable.
INSTANTIATE_TEST_SUITE_P(
    Engine, SequenceStop,
    ::testing::Values(
        StopCase{"Deactivated",
                 [](Engine&, Object& o) {
                     o.set_active(false);
                     o.set_active(true);  // does not come back
                 },
                 "tick tick disable stopped freed"},
        StopCase{"ParentDeactivated",
                 [](Engine& e, Object& o) {
                     Object& p = e.create("p");
                     o.set_parent(&p);
                     p.set_active(false);
                 },
                 "tick tick disable stopped freed"},
        StopCase{"Destroyed", [](Engine&, Object& o) { o.destroy(); },
                 "tick tick stopped disable freed"},
        StopCase{"SceneLoadedNow", [](Engine& e, Object&) { e.load_scene_now("other"); },
                 "tick tick disable freed stopped"},
        StopCase{"SceneLoadedAsync", [](Engine& e, Object&) { e.load_scene_async("other"); },
                 "tick tick stopped tick disable freed"},
        StopCase{"StoppedByHand", [](Engine&, Object& o) { o.get<Runner>()->stop_all_sequences(); },
                 "tick tick stopped freed"}),
    CaseName());

TEST_F(SequenceTest, EndsOfFramesReachEveryWaiterAsOthersEndOrStop) {
    // One waits at the end of three frames, one at the end of every frame until stopped; a
    // third component's waits outlive both.
    Runner& other = engine.create("other").add<Runner>(calls);
    runner.start(runner.at_ends("A", 2));
    other.start(other.at_ends("C", 5));
    frames(3, false);
    runner.start(runner.at_ends("B", 9));
    frames(1, false);
    // A has ended after two waits and B is stopped after its first, at frame 4. C must still be
    // reached at the end of frame 5, and frame 6 adds nothing.
    runner.stop_all_sequences();
    frames(2, false);
    EXPECT_EQ(calls.line(), "A1 C1 A2 C2 C3 C4 B4 C5");
}

// Asked once a frame from the next one, where the routine would be resumed: a condition made
// true later in that frame's pass is seen in the next.
TEST_F(SequenceTest, AWaitUntilIsAskedInItsPlaceEachLaterFrameAndResumesWhenItHolds) {
    runner.start(runner.until_go("A"));
    // Starting the wait does not evaluate the condition; the first question comes in the next
    // frame.
    EXPECT_EQ(runner.asked, 0);
    frames(3, false);
    EXPECT_EQ(runner.asked, 3);
    runner.start(runner.go_after_a_frame());
    frames(3, false);
    // In frame 4 the waiting sequence is asked first, as it was started first, and the flag is set
    // after that. It therefore resumes in frame 5, and the count stops at five questions.
    EXPECT_EQ(calls.line(), "go4 A5");
    EXPECT_EQ(runner.asked, 5);
}

TEST_F(SequenceTest, SequencesOfOneComponentRunIndependently) {
    runner.start(runner.every(2, "A", 2));
    runner.start(runner.every(3, "B", 3));
    frames(10, false);
    // The two waits do not disturb each other: A counts in twos to frame 4 and B in threes to
    // frame 9.
    EXPECT_EQ(calls.line(), "A2 B3 A4 B6 B9");
}

TEST_F(SequenceTest, SequenceThatRestartsItselfKeepsOneRunning) {
    runner.start(runner.restarting(1));
    for (int i = 0; i < 10; ++i) {
        frames(1, false);
        // Each step takes 2 frames, so the four steps run in frames 2, 4, 6 and 8. One sequence is
        // alive through frame 7 and none from frame 8.
        EXPECT_EQ(runner.live, i < 7 ? 1 : 0) << "after frame " << i + 1;
    }
    EXPECT_EQ(calls.line(), "step1 freed step2 freed step3 freed step4 freed");
}

TEST_F(SequenceTest, SequenceThatHidesItsOwnObjectStopsSafely) {
    runner.start(runner.hides_itself());
    frames(3, false);
    // A single "freed" belongs to the hiding sequence. Had ticking() begun, its guard would have
    // logged another.
    EXPECT_EQ(calls.line(), "before disable after freed");
    EXPECT_EQ(runner.live, 0);
    runner.object().set_active(true);
    frames(3, false);
    EXPECT_EQ(calls.line(), "before disable after freed");
}

TEST_F(SequenceTest, SequenceOnInactiveObjectNeverRuns) {
    runner.object().set_active(false);
    runner.start(runner.wait_once(next_frame()));
    runner.object().set_active(true);
    frames(2, false);
    // Not even "begin" is logged: on an inactive object the body does not run up to its first
    // wait, and activating the object later does not make up for it.
    EXPECT_EQ(calls.line(), "disable");
    EXPECT_TRUE(runner.resumed.empty());
}

}  // namespace
}  // namespace nl::testing
