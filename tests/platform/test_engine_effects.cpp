// Animation states: progress over time, restart on enable, unknown names.

#include <algorithm>

#include "platform/effects.h"
#include "test_engine_support.h"

namespace nl::testing {
namespace {

TEST_F(EngineTest, AnimatorRunsItsStateAndRestartsTheDefaultOnEnable) {
    Object& o = engine.create("panel");
    float seen = -1.0f;
    Animator& a = o.add<Animator>();
    a.add_state({"open", 0.5f, false, [&](Object&, float t, float) { seen = t; }});
    a.add_state({"spin", 1.0f, true, [&](Object&, float t, float) { seen = 10 + t; }});
    frames(15, false);  // 0.25 s of on_frame
    EXPECT_NEAR(seen, 0.5f, 1e-4f);
    frames(30, false);
    EXPECT_FLOAT_EQ(seen, 1.0f);  // clamped at the end of a one-shot state

    a.play("spin");
    a.speed = 2.0f;
    frames(45, false);  // 1.5 s at double speed wraps the 1 s loop
    EXPECT_NEAR(seen, 10.5f, 1e-3f);

    o.set_active(false);
    o.set_active(true);
    EXPECT_EQ(a.current(), "open");
    EXPECT_FLOAT_EQ(seen, 0.0f);
}

TEST_F(EngineTest, AnimatorIgnoresUnknownStatesAndLogsEachOnce) {
    Animator& a = engine.create("jelly").add<Animator>();
    a.add_state({"kura_c0", 0.0f, false, nullptr});
    a.play("kura_c9");
    a.play("kura_c9");
    a.play("kura_c7");
    EXPECT_EQ(a.current(), "kura_c0");
    const auto& lines = log.lines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Animation state 'kura_c9' not found on jelly"), 1);
    EXPECT_TRUE(log.contains("Animation state 'kura_c7' not found on jelly"));
}

}  // namespace
}  // namespace nl::testing
