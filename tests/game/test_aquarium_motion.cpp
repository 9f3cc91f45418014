// How a jellyfish moves: its tuning, both entries, the wander cycle, the approach to a tap, the
// push zones and its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "aquarium/kurage_col.h"
#include "art/meshes.h"
#include "state/saved_keys.h"
#include "test_aquarium_support.h"

namespace nl::tests {
namespace {

constexpr double kOneFrame = 1.0 / 60.0 + 1e-6;

class Motion : public Aquarium {
protected:
    void SetUp() override {
        start();
        frames(1);
    }
};

struct TuningCase {
    const char* name;
    const char* object_name;
    float pw;
    float kaiten;
};

class Tuning : public ::testing::TestWithParam<TuningCase> {};

TEST_P(Tuning, ByTheStartOfTheObjectName) {
    const k_ai1::Tuning t = k_ai1::tuning_for(GetParam().object_name);
    EXPECT_FLOAT_EQ(t.pw, GetParam().pw);
    EXPECT_FLOAT_EQ(t.kaiten, GetParam().kaiten);
}

INSTANTIATE_TEST_SUITE_P(, Tuning,
                         ::testing::Values(TuningCase{"kind1", "k_1(Clone)_01", 0.3f, 0.6f},
                                           TuningCase{"kind6", "k_6(Clone)_05", 0.2f, 0.3f},
                                           TuningCase{"kind7", "k_7(Clone)_02", 0.2f, 0.3f},
                                           TuningCase{"kind8", "k_8(Clone)_01", 0.3f, 0.6f},
                                           TuningCase{"not_at_the_start", "xk_7(Clone)_02", 0.3f,
                                                      0.6f},
                                           TuningCase{"empty", "", 0.3f, 0.6f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Motion, ASpawnedSlowKindTakesItsTuning) {
    Object& slow = jelly(7, 2, {0, 0, -6});
    Object& quick = jelly(1, 1, {1, 0, -6});
    frames(1);
    EXPECT_FLOAT_EQ(ai(slow).pw, 0.2f);
    EXPECT_FLOAT_EQ(ai(slow).kaiten, 0.3f);
    EXPECT_FLOAT_EQ(ai(quick).pw, 0.3f);
    EXPECT_FLOAT_EQ(ai(quick).kaiten, 0.6f);
}

TEST_F(Motion, TheSettlingEntrySwimsThenWanders) {
    Object& o = jelly(1, 1, {0, 0, -6});
    k_ai1& a = ai(o);
    a.f_move_on = true;
    const double first_step = time_when([&] { return a.f_move_off; });
    ASSERT_GT(first_step, 0);
    frames(1);
    const Vec3 v = part<Rigidbody>(o).velocity();
    // Forced to 0.3 before the step; the step's drag then takes its small share.
    EXPECT_NEAR(glm::length(v), 0.3f, 0.003f);
    EXPECT_GT(glm::dot(v, o.transform().forward()), 0.29f);

    const double forced_until = time_when([&] { return !a.f_move_on; });
    EXPECT_NEAR(forced_until - first_step, 0.5, kOneFrame);
    EXPECT_TRUE(a.master_move);
    EXPECT_EQ(a.k_move, 0);
    const double wander = time_when([&] { return a.k_move != 0; });
    EXPECT_NEAR(wander - first_step, 1.5, kOneFrame);
    EXPECT_EQ(a.k_move, 1);
    EXPECT_GE(a.ran_time, 0.0f);
    EXPECT_LE(a.ran_time, 6.0f);
    for (float t : {a.ran_torqx, a.ran_torqy, a.ran_torqz}) {
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 0.6f);
    }
    // One second into the cycle it swims, unless the cycle was shorter than that.
    const double swim = time_when([&] { return a.k_move != 1; });
    if (a.ran_time >= 1.0f) {
        EXPECT_NEAR(swim - wander, 1.0, kOneFrame);
        EXPECT_EQ(a.k_move, 2);
    } else {
        EXPECT_NEAR(swim - wander, a.ran_time, kOneFrame);
    }
}

TEST_F(Motion, TheDropInFallsIsBrakedFloatsUpThenSwimsAndWanders) {
    haichi& h = controller();
    h.haichi_k2(2, 2, h.k_[1], "_01");
    frames(1);
    const double drop = engine->time();
    Object* o = find("k_1(Clone)_01");
    ASSERT_NE(o, nullptr);
    k_ai1& a = ai(*o);
    Rigidbody& rb = part<Rigidbody>(*o);
    EXPECT_NEAR(rb.velocity().y, -10.0f, 1e-3f);

    EXPECT_NEAR(time_when([&] { return rb.drag == 2.0f; }) - drop, 0.7, kOneFrame);
    EXPECT_FALSE(a.f_move_on);
    const double up = time_when([&] { return rb.drag != 2.0f; });
    EXPECT_NEAR(up - drop, 1.5, kOneFrame);
    EXPECT_FLOAT_EQ(rb.drag, 0.3f);
    EXPECT_FALSE(a.f_move_on);
    const double swim = time_when([&] { return a.f_move_on; });
    EXPECT_NEAR(swim - drop, 3.7, kOneFrame);
    const double wander = time_when([&] { return a.k_move != 0; });
    // The free swim's 0.5 s and the first wait's 1 s count from its first physics step.
    EXPECT_NEAR(wander - swim, 1.5, 2 * kOneFrame);
    EXPECT_TRUE(o->transform().position().y < 9.0f);
}

TEST_F(Motion, APushEndsTheApproachAndWandersFourSecondsLater) {
    Object& o = jelly(1, 1, {-1.5f, 0, -6});
    frames(1);
    k_ai1& a = ai(o);
    a.tach(o.transform().position() + Vec3(0, 0, 1));
    const int paid_by_tap = state().score_point;
    ASSERT_GT(time_when([&] { return a.is_invoking(&k_ai1::tach_modo_end); }), 0);
    a.invoke(&k_ai1::f_move_off_f, 10.0);
    const Vec3 v_before = part<Rigidbody>(o).velocity();

    Object* zone = find_any("c_push1");
    ASSERT_NE(zone, nullptr);
    engine->dispatch_trigger_enter(o, *zone);
    const double contact = engine->time();
    EXPECT_FALSE(a.tach_modo);
    EXPECT_FALSE(a.master_move);
    EXPECT_EQ(a.k_move, 0);
    EXPECT_FALSE(a.is_invoking(&k_ai1::tach_modo_end));
    EXPECT_TRUE(a.is_invoking(&k_ai1::f_move_off_f));  // the push's own, 3 s away
    const Vec3 dv = part<Rigidbody>(o).velocity() - v_before;
    EXPECT_NEAR(dv.x, 2.0f, 1e-4f);
    EXPECT_NEAR(dv.y, 4.0f, 1e-4f);
    EXPECT_NEAR(dv.z, 0.0f, 1e-4f);
    EXPECT_EQ(state().score_point, paid_by_tap + state().s_tuch);
    EXPECT_EQ(count_objects("hart_eff(Clone)"), 2);  // the tap's and the push's
    EXPECT_NE(o.find_descendant("push_eff(Clone)"), nullptr);
    for (float t : {a.ran_torqx, a.ran_torqy, a.ran_torqz}) {
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 20.0f);
    }

    EXPECT_NEAR(time_when([&] { return a.master_move; }) - contact, 3.0, kOneFrame);
    EXPECT_EQ(a.k_move, 0);
    EXPECT_NEAR(time_when([&] { return a.k_move != 0; }) - contact, 4.0, kOneFrame);
}

TEST_F(Motion, TheRightZonePushesLeftAndOtherTriggersDoNothing) {
    Object& o = jelly(2, 1, {1.5f, 0, -6});
    frames(1);
    k_ai1& a = ai(o);
    a.invoke(&k_ai1::f_move_off_f, 10.0);
    Object& other = engine->create("c_push3");
    const int points = state().score_point;
    engine->dispatch_trigger_enter(o, other);
    EXPECT_TRUE(a.is_invoking(&k_ai1::f_move_off_f));
    EXPECT_EQ(state().score_point, points);
    EXPECT_NEAR(glm::length(part<Rigidbody>(o).velocity()), 0.0f, 1e-5f);

    engine->dispatch_trigger_enter(o, *find_any("c_push2"));
    const Vec3 v = part<Rigidbody>(o).velocity();
    EXPECT_NEAR(v.x, -2.0f, 1e-4f);
    EXPECT_NEAR(v.y, 4.0f, 1e-4f);
}

TEST_F(Motion, ThePushOfTheTutorialAdvancesItsStep) {
    Object& o = jelly(1, 1, {-1.5f, 0, -6});
    frames(1);
    state().tutorial = 8;
    engine->dispatch_trigger_enter(o, *find_any("c_push1"));
    EXPECT_EQ(state().tutorial, 9);
    engine->dispatch_trigger_enter(o, *find_any("c_push1"));
    EXPECT_EQ(state().tutorial, 9);
}

TEST_F(Motion, TheApproachEndsFourTenthsAfterTheFirstStepThatBeganNear) {
    Object& o = jelly(1, 1, {0, 0, -6});
    frames(1);
    k_ai1& a = ai(o);
    // Just outside the bound: the first step measures 1.302 and only then moves closer.
    const Vec3 target = o.transform().position() + Vec3(1.302f, 0, 0);
    a.tach(target);
    ASSERT_GT(time_when([&] { return a.dis_k > 0.0f; }), 0);
    EXPECT_NEAR(a.dis_k, 1.302f, 1e-4f);
    EXPECT_LT(glm::distance(o.transform().position(), target), 1.3f);
    EXPECT_TRUE(a.tach_modo);
    EXPECT_FALSE(a.is_invoking(&k_ai1::tach_modo_end));

    const double near = time_when([&] { return a.dis_k < 1.3f; });
    const double ended = time_when([&] { return !a.tach_modo; });
    EXPECT_NEAR(ended - near, 0.4, kOneFrame);
    // The jellyfish turned towards the point while it came closer.
    EXPECT_GT(glm::dot(o.transform().forward(), Vec3(1, 0, 0)), 0.0f);
    EXPECT_NEAR(time_when([&] { return a.master_move; }) - ended, 1.0, kOneFrame);
}

TEST_F(Motion, ASecondTapReplacesTheTarget) {
    Object& o = jelly(1, 1, {0, 0, -6});
    frames(1);
    k_ai1& a = ai(o);
    a.tach(Vec3(0, 0, 0));
    wait(0.2);
    a.tach(Vec3(0, 3, -6));
    wait(0.5);
    EXPECT_TRUE(a.tach_modo);
    EXPECT_EQ(a.target_pos, Vec3(0, 3, -6));
    EXPECT_GT(o.transform().position().y, 0.0f);
}

// The approach turns a jellyfish at most as fast as its own turn towards the point: a spin
// its body had from a bump is dropped, not added; and a point where it already is leaves its
// heading alone.
TEST_F(Motion, TheApproachAloneTurnsTheJellyfish) {
    Object& o = jelly(1, 1, {0, 0, -6});
    frames(1);
    k_ai1& a = ai(o);
    Rigidbody& body = part<Rigidbody>(o);
    body.set_angular_velocity(Vec3(0.0f, 3.0f, 0.0f));
    a.tach(o.transform().position() + Vec3(0, 0, -3));  // straight behind it
    const Quat before = o.transform().rotation();
    wait(0.5);
    EXPECT_LT(glm::length(body.angular_velocity()), 1e-3f);
    // Half a turn a second at most (the slerp by the step length, from half a turn away).
    const float turned = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(
                                                         before, o.transform().rotation()))));
    EXPECT_LE(turned, 3.1416f * 0.5f + 0.05f);

    Object& still = jelly(1, 2, {1, 2, -6});
    still.transform().set_rotation(quat_from_euler(Vec3(30.0f, 60.0f, 0.0f)));
    frames(1);
    const Quat heading = still.transform().rotation();
    ai(still).tach(still.transform().position());
    wait(0.5);
    EXPECT_LT(std::abs(std::abs(glm::dot(heading, still.transform().rotation())) - 1.0f), 1e-5f);
}

// A cycle's end can come before its swim: in the same frame, or while a tap holds the wander.
// The swim it leaves on must not stop the wander for good.
TEST_F(Motion, ASwimLeftOnWithNothingToEndItDoesNotStopTheWander) {
    Object& o = jelly(1, 1, {0, 0, -6});
    frames(1);
    k_ai1& a = ai(o);
    // A short cycle (its end after 0.3 s, its swim after 1 s) when a tap comes.
    a.k_move = 1;
    a.invoke(&k_ai1::k_move_f, 0.3);
    a.invoke(&k_ai1::k_move_m, 1.0);
    a.tach(o.transform().position() + Vec3(0, 0, 0.5f));
    const double tapped = engine->time();
    ASSERT_GT(time_when([&] { return a.k_move == 2 && !a.tach_modo; }), 0);
    EXPECT_FALSE(a.is_invoking(&k_ai1::k_move_f));
    // The approach ends at once (the point is near), the wander comes back 1 s later and makes
    // its first check 1 s after that: a new cycle.
    EXPECT_NEAR(time_when([&] { return a.k_move == 1; }) - tapped, 0.4 + 1.0 + 1.0, 0.1);
}

// Many ends of one approach start one wander; a wander stopped with its hidden object lets the
// next one start.
TEST_F(Motion, TheWanderComesBackAfterAnApproachAndAfterItsObjectWasHidden) {
    Object& o = jelly(1, 1, {0, 0, -6});
    frames(1);
    k_ai1& a = ai(o);
    a.tach(o.transform().position() + Vec3(0, 0, 0.5f));
    ASSERT_GT(time_when([&] { return a.k_move == 1; }), 0);
    o.set_active(false);
    frames(1);
    o.set_active(true);
    // Its cycle's calls went on while it was hidden: none are left to move it on.
    a.cancel_invoke(&k_ai1::k_move_f);
    a.cancel_invoke(&k_ai1::k_move_m);
    a.k_move = 0;
    a.invoke(&k_ai1::f_move_off_f, 0.1);
    const double asked = engine->time();
    EXPECT_NEAR(time_when([&] { return a.k_move == 1; }) - asked, 1.1, 2 * kOneFrame);
}

TEST_F(Motion, ABigJellyfishEndsItsApproachWhereItTouchesTheGlass) {
    Object& o = jelly(3, 1, {1.0f, 0, -4});
    frames(1);
    k_ai1& a = ai(o);
    // A tap point on the back glass off to the side: its centre cannot come within 1.3 of it.
    a.tach(Vec3(2.5f, 0.5f, 0.2f));
    EXPECT_GT(time_when([&] { return !a.tach_modo; }, 30.0), 0);
    EXPECT_LT(o.transform().position().z, 0.2f);
}

// A slow jellyfish swims along the back glass, nosing a little into it, while a steady turn
// (the wander's kicks add up to one) keeps turning it further in. The glass alone would only
// stop it and keep it sliding there; the water by the glass turns it away into open water. In
// open water nothing else turns it.
TEST_F(Motion, TheWaterByTheGlassTurnsABellAwayFromIt) {
    const haichi::Water water = *controller().water;
    const float bell = jellyfish_radius(6);
    const Vec3 along_the_glass = glm::normalize(Vec3(-1.0f, 0.0f, 0.1f));
    Object& by_glass = jelly(6, 1, {1.5f, 2.0f, water.high.z - bell - 0.1f});
    Object& open = jelly(6, 2, {1.5f, 2.0f, -6.0f});
    for (Object* o : {&by_glass, &open}) o->transform().set_rotation(look_rotation(along_the_glass));
    frames(1);
    for (Object* o : {&by_glass, &open}) ai(*o).k_move = 2;  // swimming on, with no end
    // About y, turning a -x heading towards +z: a 60th of a kick each frame, a turn of about
    // 0.2 radians a second on its own.
    const Vec3 into_the_glass(0.0f, ai(by_glass).kaiten / 150.0f, 0.0f);
    float farthest = 0.0f;
    for (int i = 0; i < 8 * 60; ++i) {
        part<Rigidbody>(by_glass).add_torque(into_the_glass);
        frames(1);
        farthest = std::max(farthest, water.high.z - by_glass.transform().position().z - bell);
    }
    EXPECT_GT(farthest, 0.6f);
    EXPECT_LT(by_glass.transform().forward().z, 0.0f);
    EXPECT_GT(glm::dot(open.transform().forward(), along_the_glass), 0.9999f);
}

struct ColourCase {
    int bg;
    const char* state;
};

class ColourTable : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTable, ByBackground) {
    EXPECT_EQ(kurage_col::state_for_background(GetParam().bg), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(, ColourTable,
                         ::testing::Values(ColourCase{0, "kura_c0"}, ColourCase{1, "kura_c2"},
                                           ColourCase{2, "kura_c3"}, ColourCase{3, "kura_c4"},
                                           ColourCase{4, "kura_c0"}, ColourCase{5, "kura_c6"},
                                           ColourCase{6, "kura_c0"}, ColourCase{7, "kura_c8"},
                                           ColourCase{-1, "kura_c0"}, ColourCase{12, "kura_c0"}));

TEST_F(Motion, TheColourIsReplayedOncePerBackgroundChange) {
    state().sui_bg[1] = 3;
    Object& o = jelly(1, 1, {0, 0, -6});
    frames(1);
    Animator& anim = part<Animator>(o);
    EXPECT_EQ(anim.current(), "kura_c4");

    state().sui_bg[1] = 5;
    state().kurage_col_e();
    int replays = 0;
    float last = anim.state_time();
    for (int i = 0; i < 180; ++i) {
        frames(1);
        if (anim.state_time() < last) ++replays;
        last = anim.state_time();
    }
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(anim.current(), "kura_c6");
    EXPECT_FALSE(state().kurage_col);
}

TEST_F(Motion, NoColourIsPlayedForATankOutOfRange) {
    state().sui_bg[1] = 3;
    state().suisou_f = 8;
    Object& o = jelly(1, 1, {0, 0, -6});
    frames(1);
    EXPECT_EQ(part<Animator>(o).current(), "kura_c0");  // the template's own first state
    EXPECT_FALSE(part<kurage_col>(o).is_invoking(&kurage_col::col_henka_f));
}

}  // namespace
}  // namespace nl::tests

namespace nl::tests {
namespace {

TEST_F(Aquarium, JellyfishStayInTheTankThroughPushesTapsAndDrops) {
    for (const char* key :
         {"kurage1_1_p", "kurage1_2_p", "kurage4_1_p", "kurage6_1_p", "kurage2_1_p", "kurage7_1_p"})
        prefs->set_int(key, 2);
    start();
    frames(2);
    haichi& h = controller();
    h.haichi_k2(2, 2, h.k_[3], "_01");  // the biggest kind, dropped in from above
    int outside = 0;
    for (int second = 0; second < 300; ++second) {
        if (second % 2 == 0) click(second % 4 == 0 ? "push1" : "push2");
        if (second % 3 == 0) tap(Vec2(200.0f + static_cast<float>(second % 5) * 80.0f, 600.0f));
        wait(1.0);
        for (Object* o : engine->find_all_with_tag("Player")) {
            const Vec3 p = o->transform().position();
            const bool inside =
                std::abs(p.x) < 3.0f && p.y > -3.9f && p.y < 10.0f && p.z > -11.9f && p.z < 0.2f;
            if (!inside) {
                ++outside;
                ADD_FAILURE() << o->name() << " at " << p.x << " " << p.y << " " << p.z << " after "
                              << second << " s";
            }
        }
        if (outside > 3) break;
    }
    EXPECT_EQ(engine->find_all_with_tag("Player").size(), 7u);
}

}  // namespace
}  // namespace nl::tests

namespace nl::tests {
namespace {

// Eight small jellyfish left alone for five minutes spread through the water: each sees a good
// part of the tank, none hugs the glass, they do not clump. (The tuning tool in bench/ measures
// the same, longer and over more tanks.)
TEST_F(Aquarium, JellyfishLeftAloneSpreadThroughTheTank) {
    for (int i = 1; i <= 8; ++i)
        prefs->set_int(keys::kurage_p(1, i), catalogue::placement_of_tank(0));
    start();
    frames(2);
    const std::vector<Object*> jellies = engine->find_all_with_tag("Player");
    ASSERT_EQ(jellies.size(), 8u);
    const Vec3 low = art::kTankInner.low, high = art::kTankInner.high;
    const float r = jellyfish_radius(1);
    std::vector<std::array<bool, 27>> cells(jellies.size());
    std::vector<int> near_wall(jellies.size(), 0);
    double nearest = 0.0;
    const int samples = 5 * 60 * 10;
    for (int n = 0; n < samples; ++n) {
        frames(6);
        for (std::size_t i = 0; i < jellies.size(); ++i) {
            const Vec3 p = jellies[i]->transform().position();
            const Vec3 gap = glm::min(p - low, high - p) - Vec3(r);
            if (std::min({gap.x, gap.y, gap.z}) < 0.3f) ++near_wall[i];
            const Vec3 c = glm::clamp(glm::floor((p - low) / (high - low) * 3.0f), Vec3(0), Vec3(2));
            cells[i][static_cast<std::size_t>(c.x + 3 * c.y + 9 * c.z)] = true;
            float d = 1e9f;
            for (std::size_t j = 0; j < jellies.size(); ++j)
                if (j != i) d = std::min(d, glm::distance(p, jellies[j]->transform().position()));
            nearest += d;
        }
    }
    std::array<bool, 27> together{};
    for (std::size_t i = 0; i < jellies.size(); ++i) {
        SCOPED_TRACE(jellies[i]->name());
        EXPECT_LT(near_wall[i], samples * 3 / 10);
        int visited = 0;
        for (std::size_t c = 0; c < 27; ++c) {
            visited += cells[i][c] ? 1 : 0;
            together[c] = together[c] || cells[i][c];
        }
        EXPECT_GE(visited, 6);
    }
    EXPECT_GE(std::count(together.begin(), together.end(), true), 20);
    EXPECT_GT(nearest / (samples * 8.0), 2.0 * r);
}

}  // namespace
}  // namespace nl::tests
