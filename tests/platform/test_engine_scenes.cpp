// Finding objects, templates, scene loads (now, async, faded) and objects kept across them.

#include <functional>

#include "test_engine_support.h"

namespace nl::testing {
namespace {

using nl::testing::PrintTo;

// Lookups run straight after the setup with no frame between, so the destroyed object must be
// skipped as soon as destroy() is called. The first "x" is inactive on purpose: it would win by
// creation order if find() did not check activity.
TEST_F(EngineTest, FindSeesActiveObjectsOnlyInCreationOrder) {
    Object& hidden_x = engine.create("x");
    hidden_x.set_tag("t");
    hidden_x.set_active(false);
    Object& x = engine.create("x");
    x.set_tag("t");
    Object& closed = engine.create("closed");
    closed.set_active(false);
    engine.create("x", &closed).set_tag("t");  // active itself, but not in the hierarchy
    Object& z = engine.create("z");
    z.set_tag("t");
    Object& doomed = engine.create("x");
    doomed.set_tag("t");
    doomed.destroy();

    EXPECT_EQ(engine.find("x"), &x);
    EXPECT_EQ(engine.find_all_with_tag("t"), (std::vector<Object*>{&x, &z}));
    EXPECT_EQ(engine.find("closed"), nullptr);
    // find_any() also returns inactive objects, which is why the same name gives null just above.
    EXPECT_EQ(engine.find_any("closed"), &closed);

    hidden_x.set_active(true);
    EXPECT_EQ(engine.find("x"), &hidden_x);  // creation order, not activation order
    EXPECT_EQ(engine.find_all_with_tag("t"), (std::vector<Object*>{&hidden_x, &x, &z}));
    EXPECT_TRUE(engine.find_all_with_tag("nothing").empty());
}

TEST_F(EngineTest, ATagFindsItsObjectsInCreationOrderAsTheyAreRetaggedAndFreed) {
    Object& a = engine.create("a");
    Object& b = engine.create("b");
    Object& c = engine.create("c");
    // c is tagged before a, so a list kept in tagging order would give c first and fail.
    c.set_tag("t");
    a.set_tag("t");
    b.set_tag("u");
    using List = std::vector<Object*>;
    EXPECT_EQ(engine.find_all_with_tag("t"), (List{&a, &c}));  // not in the order tagged
    // b joins "t" after c but was created before it, so it must be listed ahead of c. a moves the
    // other way, out of "t" and into "u".
    b.set_tag("t");
    a.set_tag("u");
    EXPECT_EQ(engine.find_all_with_tag("t"), (List{&b, &c}));
    EXPECT_EQ(engine.find_all_with_tag("u"), (List{&a}));
    c.destroy();
    frames(1, false);  // freed now
    EXPECT_EQ(engine.find_all_with_tag("t"), (List{&b}));
    b.set_tag(std::string(kDefaultTag));
    EXPECT_TRUE(engine.find_all_with_tag("t").empty());
    // b stands alone here because a still carries "u" and c has been freed.
    EXPECT_EQ(engine.find_all_with_tag(kDefaultTag), (List{&b}));
}

TEST_F(EngineTest, TheRootsAreTheObjectsWithoutAParentInCreationOrder) {
    Object& a = engine.create("a");
    Object& b = engine.create("b");
    Object& child = engine.create("child", &a);
    Object& c = engine.create("c");
    using List = std::vector<Object*>;
    EXPECT_EQ(engine.root_objects(), (List{&a, &b, &c}));
    // Gaining a parent takes b off the root list. The list then holds a, child and c, with child
    // third by creation and so ahead of c.
    b.set_parent(&c);
    child.set_parent(nullptr);  // back in its place by creation, not at the end
    EXPECT_EQ(engine.root_objects(), (List{&a, &child, &c}));
    b.set_parent(nullptr);
    a.destroy();  // gone at once from the list, and with its freeing
    // No frame has run since destroy(), yet a is already missing. The same holds after the frame
    // that frees it, when d joins at the end as the newest root.
    EXPECT_EQ(engine.root_objects(), (List{&b, &child, &c}));
    frames(1, false);
    Object& d = engine.create("d");
    child.set_parent(&d);
    EXPECT_EQ(engine.root_objects(), (List{&b, &c, &d}));
}

// Three empty kinds, one derived from another, so that a lookup by base type can be told from a
// lookup by exact type.
class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};

TEST_F(EngineTest, GetFindsTheFirstComponentOfAKindAsComponentsAreAdded) {
    Object& o = engine.create("o");
    // Asking first matters: if the null answer were remembered, the same question after add()
    // would wrongly return null again.
    EXPECT_EQ(o.get<Base>(), nullptr);  // asked before there is one
    Derived& derived = o.add<Derived>();
    EXPECT_EQ(o.get<Base>(), &derived);  // a subclass counts
    Other& other = o.add<Other>();
    EXPECT_EQ(o.get<Other>(), &other);
    // An exact Base added later must not displace the Derived that already answers for Base.
    o.add<Base>();
    EXPECT_EQ(o.get<Base>(), &derived);  // the first one, still
    EXPECT_EQ(o.get<Derived>(), &derived);
    EXPECT_EQ(o.get<Other>(), &other);
    EXPECT_EQ(engine.create("p").get<Other>(), nullptr);  // another object asks afresh
}

// Records where its object stood and what it could find when it woke.
class Waker : public Component {
public:
    // Starts at (-1, -1, -1), which differs from the position the test expects, so an on_create
    // that did not run cannot pass for a correct one.
    Vec3 woke_at{-1.0f};
    bool saw_sibling = false;
    void on_create() override {
        woke_at = transform().position();
        // The search covers the whole engine by name, not just this object's children, so a
        // "sibling" from an earlier instance would satisfy it too.
        saw_sibling = engine().find("sibling") != nullptr;
    }
};

TEST_F(EngineTest, TemplateInstancesAreClonesPlacedBeforeTheyWake) {
    // The waker is added before the sibling is created. If components woke inside add(),
    // saw_sibling would stay false.
    const Template t{"k_1", [this](Object& root) {
                         root.add<Waker>();
                         engine.create("sibling", &root);
                     }};
    Object& a = engine.instantiate(t);
    EXPECT_EQ(a.name(), "k_1(Clone)");
    const Waker* wa = a.get<Waker>();
    ASSERT_NE(wa, nullptr);
    // Checked on the first instance alone, because the second could find the sibling that belongs
    // to the first.
    EXPECT_TRUE(wa->saw_sibling);  // woke after the whole build

    Object& b = engine.instantiate(t, Vec3(1, 2, 3), quat_from_euler(Vec3(0, 90, 0)));
    EXPECT_EQ(b.name(), "k_1(Clone)");
    const Waker* wb = b.get<Waker>();
    ASSERT_NE(wb, nullptr);
    // The pose passed to instantiate() must be in place before on_create runs, since woke_at is
    // recorded there.
    EXPECT_EQ(wb->woke_at, Vec3(1, 2, 3));

    Object& c = engine.instantiate(t, &a);
    EXPECT_EQ(c.parent(), &a);
    // a has the same name as c, so this also shows that the search starts below the object it is
    // called on.
    EXPECT_EQ(a.find_descendant("k_1(Clone)"), &c);
}

class Counter : public Component {
public:
    int created = 0;
    int destroyed = 0;
    int calls = 0;
    void on_create() override { ++created; }
    void on_destroy() override { ++destroyed; }
    void later() { ++calls; }
};

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        // The builder runs at each load of "a", so a second load makes another keeper and moves
        // the fixture's pointer to its Counter.
        engine.register_scene("a", [this](Engine& e) {
            e.create("a_obj");
            Object& kept = e.create("keeper");
            keeper = &kept.add<Counter>();
            e.create("kept_child", &kept);
            // Just the parent is marked as kept; kept_child has to survive through its place under
            // it.
            e.keep_across_scenes(kept);
        });
        engine.register_scene("b", [](Engine& e) { e.create("b_obj"); });
        engine.load_scene_now("a");
    }
    bool has(const char* name) const { return engine.find_any(name) != nullptr; }
    Counter* keeper = nullptr;
};

TEST_F(SceneTest, LoadNowReplacesTheSceneButKeepsKeptObjects) {
    // 0.5 s is 30 frames. The load itself runs no frame, so the 30 frames further down reach the
    // due time exactly.
    keeper->invoke(&Counter::later, 0.5);
    engine.load_scene_now("b");
    EXPECT_EQ(engine.active_scene(), "b");
    EXPECT_FALSE(has("a_obj"));
    EXPECT_TRUE(has("b_obj"));
    EXPECT_TRUE(has("kept_child"));
    ASSERT_EQ(engine.find("keeper"), &keeper->object());
    // A kept object is neither woken a second time nor told that it is destroyed.
    EXPECT_EQ(keeper->created, 1);
    EXPECT_EQ(keeper->destroyed, 0);
    frames(30, false);
    EXPECT_EQ(keeper->calls, 1);  // its delayed calls go on across the load
}

TEST_F(SceneTest, SceneObjectsWakeAfterTheWholeBuild) {
    engine.register_scene("c", [](Engine& e) {
        e.create("early").add<Waker>();
        e.create("sibling");
    });
    engine.load_scene_now("c");
    const Waker* w = engine.find_component<Waker>("early");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->saw_sibling);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    engine.load_scene_now("nowhere");
    // An unknown name still yields a handle that can be read, but its done flag stays false. Three
    // frames are more than a registered scene needs.
    auto load = engine.load_scene_async("nowhere");
    frames(3, false);
    EXPECT_EQ(engine.active_scene(), "a");
    EXPECT_TRUE(has("a_obj"));
    EXPECT_FALSE(load->done);
    EXPECT_TRUE(log.contains("Scene 'nowhere' is not registered"));
}

// Asks for a load in its on_frame of a given frame and polls the load every frame after.
class Loader : public Component {
public:
    // Frames count from 1, so the default of 0 asks for nothing.
    std::uint64_t load_in = 0;
    std::shared_ptr<const SceneLoad> load;
    void on_frame() override {
        if (engine().frame_count() == load_in) load = engine().load_scene_async("b");
    }
};

TEST_F(SceneTest, AsyncLoadCompletesAtTheEndOfTheNextFrame) {
    // The loader sits on the kept object so that it, and the handle it holds, can still be read
    // after the load.
    Loader& loader = engine.find("keeper")->add<Loader>();
    loader.load_in = 3;
    // The load is asked for during frame 3 and is finished by the end of frame 4, so the old scene
    // is still active here.
    frames(3, false);
    ASSERT_TRUE(loader.load);
    EXPECT_FALSE(loader.load->done);
    EXPECT_EQ(engine.active_scene(), "a");
    frames(1, false);
    EXPECT_TRUE(loader.load->done);
    EXPECT_EQ(engine.active_scene(), "b");
    EXPECT_FALSE(has("a_obj"));
    EXPECT_TRUE(has("b_obj"));
    EXPECT_TRUE(has("keeper"));

    // Asked for between frames: done after the one frame that follows.
    auto again = engine.load_scene_async("a");
    EXPECT_FALSE(again->done);
    frames(1, false);
    EXPECT_TRUE(again->done);
    EXPECT_TRUE(has("a_obj"));
}

TEST_F(SceneTest, FadeLoadsAfterTheGivenSecondsThenUncovers) {
    const double asked_at = engine.time();
    engine.fade_to_scene("b", 0.3);
    // This second request must be dropped; otherwise the scene would end as "a" instead of "b".
    engine.fade_to_scene("a", 0.3);  // one fade at a time
    EXPECT_TRUE(engine.fade().active);
    double loaded_at = -1;
    float last_cover = 0;
    bool rose = true;
    // The limit of 100 frames ends the loop if the scene never changes. loaded_at is then still -1
    // and the time check fails.
    while (loaded_at < 0 && engine.frame_count() < 100) {
        frames(1, false);
        rose = rose && engine.fade().cover >= last_cover;
        last_cover = engine.fade().cover;
        if (engine.active_scene() == "b") loaded_at = engine.time();
    }
    EXPECT_TRUE(rose);
    EXPECT_NEAR(loaded_at - asked_at, 0.3, 1e-9);  // 18 frames
    EXPECT_FLOAT_EQ(engine.fade().cover, 1.0f);
    // Uncovering takes 18 frames as well. After 17 of them a thin rest of cover remains, and the
    // next frame ends the fade.
    frames(17, false);
    EXPECT_TRUE(engine.fade().active);
    EXPECT_GT(engine.fade().cover, 0.0f);
    EXPECT_LT(engine.fade().cover, 0.1f);
    frames(1, false);
    EXPECT_FALSE(engine.fade().active);
    EXPECT_EQ(engine.active_scene(), "b");
}

TEST_F(SceneTest, FadeAskedForInAFrameCountsFromThatFrame) {
    struct Fader : Component {
        void on_frame() override {
            if (engine().frame_count() == 2) engine().fade_to_scene("b", 0.3);
        }
    };
    engine.find("keeper")->add<Fader>();
    frames(19, false);
    EXPECT_EQ(engine.active_scene(), "a");
    frames(1, false);  // frame 20: 0.3 s after frame 2
    EXPECT_EQ(engine.active_scene(), "b");
}

// A load asked for from inside the frame's own work must not pull objects out from under it.
class EagerLoader : public Component {
public:
    Calls* calls = nullptr;
    // Selects where the load is asked for: 0 in a delayed call, 1 in a sequence, 2 in on_frame.
    int how = 0;
    void on_start() override {
        if (how == 0) invoke(&EagerLoader::load, 0.1);
        if (how == 1) start(load_later());
    }
    void on_frame() override {
        if (how == 2 && engine().frame_count() == 3) load();
    }
    void on_late_frame() override { calls->add("late"); }
    void on_destroy() override { calls->add("destroy"); }
    void load() {
        // Called during a frame, this returns before the scene is replaced, so "asked" is logged
        // ahead of "destroy".
        engine().load_scene_now("b");
        calls->add("asked");
    }
    Sequence load_later() {
        co_await next_frame();
        load();
        calls->add("still-running");
        co_await next_frame();
        // Not reached, because the component goes with its scene at the end of the frame that
        // asked.
        calls->add("never");
    }
};

struct EagerCase {
    const char* name;
    int how;
    const char* expected;
};

class LoadFromInsideFrame : public SceneTest, public ::testing::WithParamInterface<EagerCase> {};

TEST_P(LoadFromInsideFrame, TakesEffectAtTheEndOfThatFrame) {
    EagerLoader& l = engine.find("a_obj")->add<EagerLoader>();
    // Both fields are set after add() has returned, so the test relies on on_start running later
    // than that.
    l.calls = &calls;
    l.how = GetParam().how;
    for (int i = 0; i < 10 && engine.active_scene() == "a"; ++i) {
        frames(1, false);
        // Frames that leave "a" active are wiped from the log, so what remains is the calls of the
        // frame that changed the scene. The slowest case waits 0.1 s, or 6 frames, well within the
        // limit of 10.
        if (engine.active_scene() == "a") calls.clear();
    }
    EXPECT_EQ(calls.line(), GetParam().expected);
    EXPECT_EQ(engine.active_scene(), "b");
    EXPECT_TRUE(has("b_obj"));
    EXPECT_FALSE(has("a_obj"));
    frames(3, false);
    // Three more frames must add nothing, which shows that no callback or sequence of the old
    // component is still running.
    EXPECT_EQ(calls.line(), GetParam().expected);
}

// "late" between "asked" and "destroy" proves that the frame finishes its remaining work on the
// old objects before they go.
INSTANTIATE_TEST_SUITE_P(Engine, LoadFromInsideFrame,
                         ::testing::Values(EagerCase{"DelayedCall", 0, "asked late destroy"},
                                           EagerCase{"Sequence", 1,
                                                     "asked still-running late destroy"},
                                           EagerCase{"OnFrame", 2, "asked late destroy"}),
                         CaseName());

}  // namespace
}  // namespace nl::testing
