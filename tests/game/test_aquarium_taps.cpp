// Taps on the tank and what they pay, the push buttons and their zones, and the feed button.
#include <gtest/gtest.h>

#include "aquarium/fin_hani.h"
#include "aquarium/push_particle.h"
#include "test_aquarium_support.h"

namespace nl::tests {
namespace {

// One jellyfish of kind 2 and one of kind 5 in tank 1: a tap or a push pays 2 + 5.
class Taps : public Aquarium {
protected:
    // A saved placement of 2 puts a jellyfish in the first tank. Both values must be in the store
    // before start(), because the state object is built on that store. The wait runs 66 frames,
    // longer than the one second a floating text lasts, so a test begins with no text left over
    // from the start.
    void SetUp() override {
        prefs->set_int("kurage2_1_p", 2);
        prefs->set_int("kurage5_1_p", 2);
        start();
        frames(2);
        // No income from here on, so that every change of points is a tap's or a push's.
        state().s_time = 0;
        wait(1.1);
    }
    int points() { return state().score_point; }
    // Matches the full clone name, so the template itself is not counted. The result holds one
    // entry for each active text, which lets a test check the number of payments and their amounts
    // together.
    std::vector<std::string> floating_texts() {
        std::vector<std::string> out;
        for (Object* o : engine->all_objects())
            if (o->active_in_hierarchy() && o->name() == "scoreTextTemplate(Clone)")
                out.push_back(part<Text3D>(*o).text);
        return out;
    }
    // Works out the expected target without the controller's own search. The strict comparison
    // keeps the first of two equally near jellyfish, the same tie rule that serchTag is tested for
    // below. It aborts when there is none, since it must return a reference.
    Object& nearest_to_camera() {
        Object* best = nullptr;
        const Vec3 cam = find("Main Camera")->transform().position();
        for (Object* o : engine->find_all_with_tag("Player"))
            if (!best || glm::distance(o->transform().position(), cam) <
                             glm::distance(best->transform().position(), cam))
                best = o;
        if (!best) std::abort();
        return *best;
    }
};

TEST_F(Taps, ATapSendsTheNearestJellyfishAndPaysTheTapValue) {
    ASSERT_EQ(state().s_tuch, 7);
    // Chosen before the tap, because the tap runs two frames in which the jellyfish may move and
    // another could become the nearest.
    Object& near = nearest_to_camera();
    const int before = points();
    tap();
    EXPECT_EQ(points(), before + 7);
    EXPECT_EQ(prefs->get_int("score_point"), points());
    EXPECT_EQ(floating_texts(), std::vector<std::string>{"+7"});
    EXPECT_TRUE(ai(near).tach_modo);
    EXPECT_EQ(controller().kurage_target, &near);
    ASSERT_TRUE(controller().hit.has_value());
    // Through the glass onto the back wall (or a jellyfish on the way).
    EXPECT_LT(controller().hit->distance, 50.0f);
    EXPECT_NE(controller().hit->object->name(), haichi::kGlassName);
    // Called to the point of the tap's ray nearest to it, in open water.
    const haichi::Ray& ray = controller().ray;
    const Vec3 target = ai(near).target_pos;
    // Length of the target's projection on the ray. If the target lies on the ray, walking that
    // far from the origin lands on it again, which the next check allows 0.001 for.
    const float along = glm::dot(target - ray.origin, ray.direction);
    EXPECT_LT(glm::distance(ray.origin + ray.direction * along, target), 1e-3f);
    // The line from the target to the jellyfish is perpendicular to the ray, which is what makes
    // the target the ray's nearest point to it.
    EXPECT_NEAR(glm::dot(near.transform().position() - target, ray.direction), 0.0f, 1e-3f);
    EXPECT_LT(along, controller().hit->distance);
    EXPECT_EQ(count_objects("tuch_eff(Clone)"), 1);
    EXPECT_EQ(count_objects("tap_se(Clone)"), 1);
    EXPECT_EQ(count_objects("hart_eff(Clone)"), 1);
    // The points label catches up in the next frame.
    frames(1);
    EXPECT_EQ(text_of("score_label"), std::to_string(points()));
    // The text is gone one second after it appeared.
    wait(1.0);
    EXPECT_TRUE(floating_texts().empty());
}

// Wherever the player taps over the water, the jellyfish called is sent where its bell keeps
// clear of the glass (0.2 off), big or small, from a corner of the tank. A big one's body keeps
// its bell farther than that: taps by the glass still call it right up to the glass, where its
// body stops it, not to a point short of it.
TEST_F(Taps, ATapNeverSendsAJellyfishIntoTheGlass) {
    // Clears the saved jellyfish first, so that the one placed below is the only one a tap can
    // call.
    for (Object* o : engine->find_all_with_tag("Player"))
        o->destroy();
    frames(1);
    const haichi::Water water = *controller().water;
    const Camera& cam = part<Camera>(*find("Main Camera"));
    // Two opposite corners of the water's low-z face, projected to the screen. The tap grid below
    // is spread between them by fractions.
    const Vec3 top_left = cam.world_to_screen(Vec3(water.low.x, water.high.y, water.low.z));
    const Vec3 bottom_right = cam.world_to_screen(Vec3(water.high.x, water.low.y, water.low.z));
    for (int kind : {1, 3}) {
        const float bell = jellyfish_radius(kind);
        const float body = bell * (1.0f + k_ai1::kCushion);
        // The bell's radius plus the 0.2 gap, less a small allowance for float rounding. It is
        // smaller than the distance the body would need only when the cushion part of the body is
        // wider than 0.2.
        const float clear = bell + 0.2f - 1e-4f;
        // Offset by the body's size on all three axes, so it starts in a corner with its body just
        // touching three sides.
        Object& j = jelly(kind, 1, water.low + body);
        frames(1);
        int called = 0;
        int by_the_glass = 0;  // where its body would touch the glass
        for (float u : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f})
            for (float v : {0.02f, 0.3f, 0.6f, 0.85f}) {
                const Vec2 at(top_left.x + (bottom_right.x - top_left.x) * u,
                              std::max(160.0f, top_left.y + (bottom_right.y - top_left.y) * v));
                // The flag may still be set from the previous tap. Without the reset, a tap taken
                // by a button would look like a call and the old target would be checked again.
                ai(j).tach_modo = false;
                tap(at);
                if (!ai(j).tach_modo) continue;  // a button took it
                ++called;
                const Vec3 t = ai(j).target_pos;
                bool touching = false;
                // Each axis is measured against both sides of the water. A target closer than the
                // body's size on any one of them counts as by the glass.
                for (int a = 0; a < 3; ++a) {
                    EXPECT_GE(t[a] - water.low[a], clear) << kind << " " << at.x << "," << at.y;
                    EXPECT_GE(water.high[a] - t[a], clear) << kind << " " << at.x << "," << at.y;
                    touching = touching || t[a] - water.low[a] < body ||
                               water.high[a] - t[a] < body;
                }
                by_the_glass += touching ? 1 : 0;
            }
        // The grid makes 20 taps and skips those that call nothing. At least 15 must call, or the
        // checks inside the loop would prove little.
        EXPECT_GE(called, 15) << kind;
        // Only the big kind has to show this: at least 5 targets nearer to the glass than its body
        // reaches, so targets are not held back by the body's size.
        if (kind == 3) {
            EXPECT_GE(by_the_glass, 5);
        }
        j.destroy();
        frames(1);
    }
}

TEST_F(Taps, PointsStopAtTheLargestThatCanBeKept) {
    // Two below the largest 32-bit signed value. Adding 7 would overflow, so the sum has to stop
    // at 2147483647, and a second tap from there must leave it unchanged.
    state().score_point = 2147483645;
    tap();
    EXPECT_EQ(points(), 2147483647);
    EXPECT_EQ(prefs->get_int("score_point"), 2147483647);
    tap();
    EXPECT_EQ(points(), 2147483647);
}

TEST_F(Taps, TheBackWallTakesATapThroughTheGlass) {
    // Moves the jellyfish aside, so that none of them stands in the ray through the middle of the
    // tank.
    for (Object* o : engine->find_all_with_tag("Player"))
        o->transform().set_position({2, -3, -1});
    frames(1);
    tap();
    ASSERT_TRUE(controller().hit.has_value());
    EXPECT_EQ(controller().hit->object->name(), "tank_back");
}

TEST_F(Taps, APressAndReleaseInOneFrameStillMakeATap) {
    const int before = points();
    // Both edges are set before the single frame runs, and release() leaves held false. The
    // controller therefore sees down and up together and must still finish the tap, leaving
    // neither of its press flags set.
    press(kTankMiddle);
    release(kTankMiddle);
    frames(1);
    EXPECT_EQ(points(), before + 7);
    EXPECT_FALSE(controller().fin_hani_->hit_tyuu);
    EXPECT_FALSE(controller().isClick);
}

// One tap and its expected outcome. The lock is given separately for the press frame and the
// release frame, since either one alone must cancel the tap. Paid and ripple are separate because
// at tutorial step 5 a tap ripples but pays nothing.
struct TapCase {
    const char* name;
    int tutorial;
    bool lock_at_press;
    bool lock_at_release;
    int hold_frames;
    bool miss;
    bool paid;
    bool ripple;
    int tutorial_after;
};

class TapCases : public Taps, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapCases, PaysOnlyWhenItShould) {
    const TapCase& c = GetParam();
    state().tutorial = c.tutorial;
    if (c.miss) {
        // With the tank gone and the tap near the screen's corner, the ray has nothing to hit.
        find("tank")->destroy();
        frames(1);
    }
    const int before = points();
    // Outside the spawn volume's picture, so that a miss hits no jellyfish either.
    const Vec2 at = c.miss ? Vec2{10.0f, 10.0f} : kTankMiddle;
    state().b_rock = c.lock_at_press;
    press(at);
    frames(1);
    state().b_rock = c.lock_at_release;
    // The press frame counts as the first held frame. For 18 frames, 17 more run here and the
    // release comes 0.3 s after the press, which still pays; 30 frames, or 0.5 s, is too long.
    if (c.hold_frames > 1) frames(c.hold_frames - 1);
    release(at);
    frames(1);
    EXPECT_EQ(points() - before, c.paid ? 7 : 0);
    EXPECT_EQ(count_objects("tuch_eff(Clone)"), c.ripple ? 1 : 0);
    EXPECT_EQ(count_objects("tap_se(Clone)"), c.ripple ? 1 : 0);
    EXPECT_EQ(floating_texts().size(), c.paid ? 1u : 0u);
    bool approaching = false;
    for (Object* o : engine->find_all_with_tag("Player"))
        approaching |= ai(*o).tach_modo;
    // A jellyfish is called exactly when the tap pays, so a ripple without payment must not send
    // one.
    EXPECT_EQ(approaching, c.paid);
    EXPECT_EQ(state().tutorial, c.tutorial_after);
}

INSTANTIATE_TEST_SUITE_P(
    , TapCases,
    ::testing::Values(TapCase{"quick", 100, false, false, 1, false, true, true, 100},
                      TapCase{"held_0_3_s", 100, false, false, 18, false, true, true, 100},
                      TapCase{"held_0_5_s", 100, false, false, 30, false, false, false, 100},
                      TapCase{"locked_at_press", 100, true, false, 1, false, false, false, 100},
                      TapCase{"locked_at_release", 100, false, true, 1, false, false, false, 100},
                      TapCase{"miss", 100, false, false, 1, true, false, false, 100},
                      TapCase{"tutorial_step_5", 5, false, false, 1, false, false, true, 5},
                      TapCase{"tutorial_step_7", 7, false, false, 1, false, true, true, 8}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Taps, APressOnAButtonIsNotATap) {
    const int before = points();
    // Aims at the button's real place on screen, so the press goes through the UI dispatch instead
    // of calling the button directly. The missing ripple shows that the tank did not take it too.
    const Vec2 on_push1 = find("push1")->get<UiRect>()->screen_rect().center();
    tap(on_push1);
    EXPECT_EQ(points() - before, 0);
    EXPECT_EQ(count_objects("tuch_eff(Clone)"), 0);
}

TEST_F(Taps, TheFirstOfTwoEquallyNearJellyfishIsChosen) {
    for (Object* o : engine->find_all_with_tag("Player"))
        o->destroy();
    frames(1);
    const Vec3 cam = find("Main Camera")->transform().position();
    // The first two are mirrored about the camera's axis, both about 20.02 away, while the third
    // is straight ahead at 25. Moving the first to 30 then leaves the second as the nearest.
    Object& first = jelly(1, 1, cam + Vec3(1, 0, 20));
    Object& second = jelly(1, 2, cam + Vec3(-1, 0, 20));
    Object& far = jelly(1, 3, cam + Vec3(0, 0, 25));
    frames(1);
    EXPECT_EQ(controller().serchTag(find("Main Camera"), "Player"), &first);
    first.transform().set_position(cam + Vec3(0, 0, 30));
    EXPECT_EQ(controller().serchTag(find("Main Camera"), "Player"), &second);
    // The nearest to the camera goes, not the one under the tap.
    tap();
    EXPECT_TRUE(ai(second).tach_modo);
    EXPECT_FALSE(ai(far).tach_modo);
    EXPECT_FALSE(ai(first).tach_modo);
}

TEST_F(Taps, ATapWithNoJellyfishOnlyRipples) {
    for (Object* o : engine->find_all_with_tag("Player"))
        o->destroy();
    frames(1);
    const int before = points();
    tap();
    EXPECT_EQ(points(), before);
    EXPECT_EQ(count_objects("tuch_eff(Clone)"), 1);
    EXPECT_EQ(count_objects("tap_se(Clone)"), 1);
    EXPECT_EQ(controller().kurage_target, nullptr);
}

TEST_F(Taps, EveryJellyfishInAPushZonePaysOnceWithItsOwnText) {
    for (Object* o : engine->find_all_with_tag("Player")) {
        // Puts both inside the left push zone. The small z offset taken from each one's x keeps
        // them from sharing one exact point.
        o->transform().set_position({-1.5f, 0.5f, -6.0f + o->transform().position().x * 0.1f});
        ai(*o).f_move_on = false;
    }
    frames(1);
    const int before = points();
    click("push1");
    EXPECT_TRUE(shown("c_push1"));
    frames(2);
    // A push pays the full 7 for each jellyfish in the zone, so two give 14, where a tap pays 7
    // once.
    EXPECT_EQ(points() - before, 14);
    EXPECT_EQ(floating_texts(), (std::vector<std::string>{"+7", "+7"}));
    for (Object* o : engine->find_all_with_tag("Player"))
        EXPECT_FALSE(ai(*o).master_move);
    // Still inside: no second payment while the zone stays.
    frames(10);
    EXPECT_EQ(points() - before, 14);
}

TEST_F(Taps, TheZoneStaysForAFullPushAfterTheLastPress) {
    const double first = engine->time();
    click("push1");
    wait(0.3);
    click("push1");
    wait(0.3);
    click("push1");
    const double last = engine->time();
    EXPECT_EQ(count_objects("eff_rl_awa(Clone)"), 3);
    EXPECT_EQ(count_objects("water_se(Clone)"), 3);
    EXPECT_NEAR(last - first, 0.6, 1e-6);
    // The presses come at 0, 0.3 and 0.6 s. Counted from the first, the zone would hide only 0.5 s
    // after the last; 1.1 s shows that each press restarts the time. The tolerance is one frame,
    // because time_when looks only after whole frames.
    const double hidden = time_when([&] { return !shown("c_push1"); });
    EXPECT_NEAR(hidden - last, 1.1, 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(shown("c_push2"));
    // The bubbles rise at the left button's anchor.
    const Vec3 anchor = find("eff_pos_l")->transform().position();
    for (Object* o : engine->all_objects())
        if (o->name() == "eff_rl_awa(Clone)") {
            EXPECT_EQ(o->transform().position(), anchor);
        }
}

// One button press under a given tutorial step, lock, feeding flag and cooldown flag, with whether
// the button should act.
struct GuardCase {
    const char* name;
    const char* button;
    int tutorial;
    bool lock;
    int bust_on;
    int timmer_on;
    bool acts;
};

class ButtonGuards : public Taps, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ButtonGuards, ActOnlyWhenAllowed) {
    const GuardCase& c = GetParam();
    state().tutorial = c.tutorial;
    state().b_rock = c.lock;
    state().bust_on = c.bust_on;
    state().timmer_on = c.timmer_on;
    const int water_before = count_objects("water_se(Clone)");
    click(c.button);
    // The water sound is the sign common to all three buttons, so one check covers every case.
    const bool acted = count_objects("water_se(Clone)") > water_before;
    EXPECT_EQ(acted, c.acts);
    const std::string b = c.button;
    if (b == "push1") {
        EXPECT_EQ(shown("c_push1"), c.acts);
    }
    if (b == "push2") {
        EXPECT_EQ(shown("c_push2"), c.acts);
    }
    if (b == "bust") {
        // The case's feeding flag is set in memory only. A refused press therefore leaves the
        // stored value at 0 even when feeding is already on.
        EXPECT_EQ(prefs->get_int("bust_on"), c.acts ? 1 : 0);
        EXPECT_EQ(shown("gagi"), c.acts);
    }
}

// The tutorial cases sit on either side of a step: the left push is refused at 7 and works at 8,
// the feed button is refused at 8 and works at 9. The right push is still refused at 9.
INSTANTIATE_TEST_SUITE_P(
    , ButtonGuards,
    ::testing::Values(GuardCase{"push1", "push1", 100, false, 0, 0, true},
                      GuardCase{"push1_locked", "push1", 100, true, 0, 0, false},
                      GuardCase{"push1_step8", "push1", 8, false, 0, 0, true},
                      GuardCase{"push1_step7", "push1", 7, false, 0, 0, false},
                      GuardCase{"push2", "push2", 100, false, 0, 0, true},
                      GuardCase{"push2_step9", "push2", 9, false, 0, 0, false},
                      GuardCase{"bust", "bust", 100, false, 0, 0, true},
                      GuardCase{"bust_step9", "bust", 9, false, 0, 0, true},
                      GuardCase{"bust_step8", "bust", 8, false, 0, 0, false},
                      GuardCase{"bust_locked", "bust", 100, true, 0, 0, false},
                      GuardCase{"bust_feeding", "bust", 100, false, 1, 0, false},
                      GuardCase{"bust_cooldown", "bust", 100, false, 0, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Taps, APushWhileFeedingLiftsTheFeedOnItsSide) {
    click("bust");
    frames(1);
    ParticleSystem& left = part<ParticleSystem>(*find("esa_l(Clone)"));
    ParticleSystem& right = part<ParticleSystem>(*find("esa_r(Clone)"));
    // Read from the untouched side as the reference, to show that a left push changes the left
    // feed alone.
    const float resting = right.gravity_modifier;
    click("push1");
    // Checked with no frame in between, so the click itself must set it. Negative gravity makes
    // the particles rise; within a second the modifier is back to a slight fall of 0.02.
    EXPECT_FLOAT_EQ(left.gravity_modifier, -1.0f);
    EXPECT_FLOAT_EQ(right.gravity_modifier, resting);
    wait(1.0);
    EXPECT_FLOAT_EQ(left.gravity_modifier, 0.02f);
}

}  // namespace
}  // namespace nl::tests
