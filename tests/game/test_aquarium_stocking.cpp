// The main scene's start: which jellyfish are made, the background, the panels and displays it
// shows, and the income rates it computes.
#include <gtest/gtest.h>

#include "test_aquarium_support.h"

namespace nl::tests {
namespace {

// Adds nothing to Aquarium but a name for the group. Tests store their preferences before start(),
// as the scene reads them while it starts.
class Stocking : public Aquarium {};

TEST_F(Stocking, OnlyTheShownTanksJellyfishAreMade) {
    // The key holds the kind and then the number within that kind, which returns as the suffix of
    // the object's name. The value is the place: 1 is storage and n + 1 is tank n, so 2 is tank 1
    // and 9 is tank 8.
    prefs->set_int("kurage1_1_p", 2);  // tank 1
    prefs->set_int("kurage1_2_p", 3);  // tank 2
    prefs->set_int("kurage2_1_p", 1);  // storage
    prefs->set_int("kurage4_3_p", 2);  // tank 1
    prefs->set_int("kurage8_1_p", 9);  // tank 8
    start();
    frames(3);
    EXPECT_NE(find("k_1(Clone)_01"), nullptr);
    EXPECT_NE(find("k_4(Clone)_03"), nullptr);
    // find_any also sees inactive objects, so a null here means the jellyfish was not made at all,
    // rather than made and hidden.
    EXPECT_EQ(find_any("k_1(Clone)_02"), nullptr);
    EXPECT_EQ(find_any("k_2(Clone)_01"), nullptr);
    EXPECT_EQ(find_any("k_8(Clone)_01"), nullptr);
    EXPECT_EQ(engine->find_all_with_tag("Player").size(), 2u);

    // The rates count every tank, not only the shown one: kinds 1 + 1 + 4 + 8.
    EXPECT_EQ(state().s_tuch, 14);
    // The kind 2 jellyfish in storage adds nothing; counting it would give 16.
    EXPECT_EQ(state().s_time, 14);
}

TEST_F(Stocking, AnotherTankShowsItsOwnJellyfish) {
    prefs->set_int("kurage1_1_p", 2);
    prefs->set_int("kurage1_2_p", 3);
    start(false);
    // The tank index starts at zero, so 1 is tank 2, whose stored value is 3. It has to be set
    // before the scene loads, because the load decides which jellyfish are made.
    state().suisou_f = 1;
    engine->load_scene_now("main_s");
    frames(3);
    EXPECT_EQ(find_any("k_1(Clone)_01"), nullptr);
    EXPECT_NE(find("k_1(Clone)_02"), nullptr);
}

TEST_F(Stocking, SettledJellyfishAppearTogetherInsideTheSpawnVolume) {
    // Eight jellyfish of kind 1, all placed in tank 1, the one shown at the start.
    for (int i = 1; i <= 8; ++i)
        prefs->set_int("kurage1_" + std::to_string(i) + "_p", 2);
    start();
    frames(1);  // the scene starts; every spawn waits its zero delay
    EXPECT_EQ(engine->find_all_with_tag("Player").size(), 0u);
    frames(1);
    const auto all = engine->find_all_with_tag("Player");
    ASSERT_EQ(all.size(), 8u);
    for (Object* o : all) {
        const Vec3 p = o->transform().position();
        EXPECT_GE(p.x, -2.2f);
        EXPECT_LE(p.x, 2.2f);
        EXPECT_GE(p.y, -3.0f);
        EXPECT_LE(p.y, 4.59f);
        EXPECT_GE(p.z, -11.0f);
        EXPECT_LE(p.z, -0.69f);
        EXPECT_TRUE(ai(*o).f_move_on);
        const float speed = part<Animator>(*o).speed;
        EXPECT_GE(speed, 0.4f);
        EXPECT_LE(speed, 1.0f);
    }
    // The controller's obj_i is left at the jellyfish made last.
    EXPECT_EQ(controller().obj_i, all.back());
}

TEST_F(Stocking, FreshStartShowsTheFeedControlAndHidesTheRest) {
    start();
    frames(2);
    EXPECT_TRUE(shown("esa"));
    EXPECT_TRUE(shown("bust"));
    EXPECT_TRUE(shown("timmer_off"));
    // These objects exist in the scene but must not be visible; the message names the one that
    // fails.
    for (const char* hidden : {"gagi", "esa2", "timmer", "c_push1", "c_push2", "kounyu_panel"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(text_of("score_label"), "0");
    EXPECT_FALSE(engine->pointer().multi_touch);
}

struct BackgroundCase {
    const char* name;
    int bg;
    int shown_index;  // which of bg01..bg08 is shown; -1 leaves the scene's own choice
};

// Joins the aquarium fixture with a parameter, so each case runs as a separate test with its own
// fixture.
class Backgrounds : public Aquarium, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(Backgrounds, TheShownTanksBackgroundAlone) {
    prefs->set_int("sui1_bg", GetParam().bg);
    start();
    frames(1);
    // A stored value outside 0 to 7 changes nothing, and the scene's own choice is bg01. So 8 and
    // -1 both expect index 0.
    const int expect = GetParam().shown_index < 0 ? 0 : GetParam().shown_index;
    // Checks all eight, so a second background left visible fails as surely as a missing one.
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(shown("bg0" + std::to_string(b + 1)), b == expect) << b;
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, Backgrounds,
                         ::testing::Values(BackgroundCase{"first", 0, 0},
                                           BackgroundCase{"fourth", 3, 3},
                                           BackgroundCase{"last", 7, 7},
                                           BackgroundCase{"out_of_range", 8, -1},
                                           BackgroundCase{"negative", -1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Stocking, TheTutorialPurchasePanelIsShownOnce) {
    prefs->set_int("k_kounyu", 1);
    start();
    frames(1);
    EXPECT_TRUE(shown("kounyu_panel"));
    EXPECT_TRUE(state().b_rock);
    // Showing the panel moves the stored step from 1 to 2. The restart then finds 2, so neither
    // the panel nor the b_rock flag comes back.
    EXPECT_EQ(prefs->get_int("k_kounyu"), 2);
    restart();
    frames(1);
    EXPECT_FALSE(shown("kounyu_panel"));
    EXPECT_FALSE(state().b_rock);
}

TEST_F(Stocking, ASavedCooldownShowsItsDisplayInsteadOfTheFeedControl) {
    prefs->set_int("timmer_on", 1);
    prefs->set_int("t_timer_on", 1);
    // The cooldown began 600 seconds before noon() and is still running when the scene starts, so
    // its display takes the place of both feed controls.
    prefs->set_text("startDateTime", ticks_to_text(noon() - 600 * kTicksPerSecond));
    start();
    frames(1);
    EXPECT_TRUE(shown("timmer"));
    EXPECT_TRUE(shown("tes_timer2"));
    EXPECT_FALSE(shown("esa"));
    EXPECT_FALSE(shown("esa2"));
    EXPECT_EQ(state().timmer_on, 1);
}

TEST_F(Stocking, TheFirstTutorialStepComesLater) {
    prefs->set_int("tutorial", 0);
    start();
    frames(1);
    // The step is scheduled when the scene starts and is still pending after one frame; 0.7 s
    // later it is no longer waiting.
    EXPECT_TRUE(controller().is_invoking(&haichi::tuto1m));
    wait(0.7);
    EXPECT_FALSE(controller().is_invoking(&haichi::tuto1m));
}

TEST_F(Stocking, TheDropInFallsFromAboveTheWater) {
    start();
    frames(2);
    haichi& h = controller();
    // Turns the zero-based tank index into the placement value that the preferences also use.
    const int tank = catalogue::placement_of_tank(0);
    h.haichi_k2(tank, tank, h.k_[2], "_03");
    EXPECT_EQ(find_any("k_2(Clone)_03"), nullptr);  // waits its zero delay
    frames(1);
    Object* dropped = find("k_2(Clone)_03");
    ASSERT_NE(dropped, nullptr);
    const Vec3 p = dropped->transform().position();
    // Measured in the frame that makes the jellyfish, while it still has its starting height and
    // speed. A height of 9 is well above 4.59, the top of the volume where settled ones appear.
    EXPECT_NEAR(p.y, 9.0f, 1e-4f);
    EXPECT_NEAR(p.z, -5.0f, 1e-4f);
    EXPECT_LE(std::abs(p.x), 1.6f);
    EXPECT_NEAR(part<Rigidbody>(*dropped).velocity().y, -10.0f, 1e-3f);
    EXPECT_EQ(count_objects("start_eff(Clone)"), 1);
    // A request for another tank makes nothing.
    h.haichi_k2(3, tank, h.k_[2], "_04");
    // One frame was enough for the accepted drop, so after two the null means that the request was
    // refused and is not just waiting.
    frames(2);
    EXPECT_EQ(find_any("k_2(Clone)_04"), nullptr);
}

}  // namespace
}  // namespace nl::tests

namespace nl::tests {
namespace {

TEST_F(Stocking, TheCameraShowsTheWholeWaterBetweenThePointsAndTheButtons) {
    start();
    frames(1);
    const Camera& cam = part<Camera>(*find("Main Camera"));
    const haichi::Water water = *controller().water;
    // Screen y grows downwards, so y plus height is the lower edge of the points plate, and
    // "greater than" means below it.
    const float under_points = find("score_plate")->get<UiRect>()->screen_rect().y +
                               find("score_plate")->get<UiRect>()->screen_rect().h;
    const float buttons = find("push1")->get<UiRect>()->screen_rect().y;
    const float banner = static_cast<float>(kScreenHeight) - 100.0f;  // the ad banner's top
    // The water's corners lie under the points and above the banner; the farthest the smallest
    // jellyfish's middle can go towards each corner lies above the buttons.
    float smallest = 1e9f;
    // Finds the least distance a jellyfish's middle keeps from a wall: its radius enlarged by the
    // cushion, for the smallest kind.
    for (int kind = 1; kind <= catalogue::kKinds; ++kind)
        smallest = std::min(smallest, jellyfish_radius(kind) * (1.0f + k_ai1::kCushion));
    // The three bits of c choose the low or high side for x, y and z, which covers all eight
    // corners. For example, c = 5 takes high x, low y and high z.
    for (int c = 0; c < 8; ++c) {
        const Vec3 corner((c & 1 ? water.high : water.low).x, (c & 2 ? water.high : water.low).y,
                          (c & 4 ? water.high : water.low).z);
        const Vec3 s = cam.world_to_screen(corner);
        EXPECT_GT(s.x, 0.0f) << c;
        EXPECT_LT(s.x, kScreenWidth) << c;
        EXPECT_GT(s.y, under_points) << c;
        EXPECT_LT(s.y, banner) << c;
        // Moves the corner inwards by that distance on each axis: a low x becomes low x +
        // smallest, a high one high x - smallest. This needs water at least twice that distance
        // wide on each axis.
        const Vec3 middle = glm::clamp(corner, water.low + smallest, water.high - smallest);
        EXPECT_LT(cam.world_to_screen(middle).y, buttons) << c;
    }
}

}  // namespace
}  // namespace nl::tests
