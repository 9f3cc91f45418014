// Animation states: progress over time, restart on enable, unknown names; the look library.

#include <algorithm>

#include "platform/effects.h"
#include "test_engine_support.h"

namespace nl::testing {
namespace {

TEST_F(EngineTest, AnimatorRunsItsStateAndRestartsTheDefaultOnEnable) {
    Object& o = engine.create("panel");
    float seen = -1.0f;
    Animator& a = o.add<Animator>();
    // The first state added becomes the default and runs without a play() call. Its callback
    // receives progress as a fraction of the duration, not as seconds.
    a.add_state({"open", 0.5f, false, [&](Object&, float t, float) { seen = t; }});
    // The added 10 shows which state wrote the value: 0 to 1 comes from "open", 10 and above from
    // "spin".
    a.add_state({"spin", 1.0f, true, [&](Object&, float t, float) { seen = 10 + t; }});
    // 0.25 s of a 0.5 s state gives progress 0.5.
    frames(15, false);  // 0.25 s of on_frame
    EXPECT_NEAR(seen, 0.5f, 1e-4f);
    frames(30, false);
    EXPECT_FLOAT_EQ(seen, 1.0f);  // clamped at the end of a one-shot state

    a.play("spin");
    a.speed = 2.0f;
    // 45 frames are 0.75 s of game time, doubled to 1.5 s by the speed. Dropping one full loop
    // leaves 0.5, seen as 10.5.
    frames(45, false);  // 1.5 s at double speed wraps the 1 s loop
    EXPECT_NEAR(seen, 10.5f, 1e-3f);

    o.set_active(false);
    // Enabling applies the default state at progress 0 at once: no frame runs between this line
    // and the checks.
    o.set_active(true);
    EXPECT_EQ(a.current(), "open");
    EXPECT_FLOAT_EQ(seen, 0.0f);
}

TEST_F(EngineTest, AnimatorIgnoresUnknownStatesAndLogsEachOnce) {
    Animator& a = engine.create("jelly").add<Animator>();
    // A zero duration and an empty callback are accepted, which leaves a state that has a name
    // only.
    a.add_state({"kura_c0", 0.0f, false, nullptr});
    a.play("kura_c9");
    a.play("kura_c9");
    // A second unknown name gets its own log line, so the once-only rule applies per name. Neither
    // failed call moves the animator off its current state.
    a.play("kura_c7");
    EXPECT_EQ(a.current(), "kura_c0");
    const auto& lines = log.lines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Animation state 'kura_c9' not found on jelly"), 1);
    EXPECT_TRUE(log.contains("Animation state 'kura_c7' not found on jelly"));
}

}  // namespace
}  // namespace nl::testing

namespace nl {
namespace {

TEST(LookLibrary, RefusesMissingAndTwiceRegisteredIdsAndFindsOnlyWhatWasRegistered) {
    LookLibrary lib;
    // Static storage lets the builder below use the mesh without capturing it, and keeps the
    // returned pointer valid after each call.
    static const Mesh mesh = [] {
        Mesh m;
        m.vertices.resize(3);
        m.indices = {0, 1, 2};
        return m;
    }();
    const auto build = [] { return &mesh; };
    std::string error;
    ASSERT_TRUE(lib.add_mesh(MeshId{3}, build, Material{}, error)) << error;
    // Meshes and backdrops draw on one set of ids, so 3 and 4 are now both taken for either kind.
    // Icons are numbered separately.
    ASSERT_TRUE(lib.add_backdrop(MeshId{4}, Backdrop{}, error)) << error;
    ASSERT_TRUE(lib.add_icon(IconId{1}, {IconShape{}}, error)) << error;

    struct Refused {
        const char* name;
        bool ok;
    };
    // The add calls run in the order written while this array is initialised, so every attempt is
    // over before the loop looks at the results. Ids 5 and 2 are unused, which leaves the missing
    // builder and the missing shapes as the only grounds for refusal.
    const Refused refused[] = {
        {"mesh id 0", lib.add_mesh(MeshId{}, build, Material{}, error)},
        {"mesh id twice", lib.add_mesh(MeshId{3}, build, Material{}, error)},
        {"backdrop on a mesh's id", lib.add_backdrop(MeshId{3}, Backdrop{}, error)},
        {"mesh on a backdrop's id", lib.add_mesh(MeshId{4}, build, Material{}, error)},
        {"mesh with no builder", lib.add_mesh(MeshId{5}, nullptr, Material{}, error)},
        {"icon id 0", lib.add_icon(IconId{}, {IconShape{}}, error)},
        {"icon id twice", lib.add_icon(IconId{1}, {IconShape{}}, error)},
        {"icon without shapes", lib.add_icon(IconId{2}, {}, error)},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(r.ok) << r.name;
    EXPECT_FALSE(error.empty());

    EXPECT_EQ(lib.mesh(MeshId{3})->build(), &mesh);
    EXPECT_NE(lib.backdrop(MeshId{4}), nullptr);
    EXPECT_NE(lib.icon(IconId{1}), nullptr);
    // Each id fails for its own reason: 0 is not valid, 1 belongs to an icon, 4 is a backdrop, 5
    // was refused for want of a builder, and 200 was not tried. Lookup answers null and does not
    // throw.
    for (std::uint16_t id : {0, 1, 4, 5, 200})
        EXPECT_EQ(lib.mesh(MeshId{id}), nullptr) << id;
    EXPECT_EQ(lib.backdrop(MeshId{3}), nullptr);
    EXPECT_EQ(lib.icon(IconId{2}), nullptr);
}

}  // namespace
}  // namespace nl
