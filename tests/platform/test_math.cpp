// Rotations and transforms in the game's space: y up, x right, +z forward, Euler z-x-y.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math.h"
#include "test_engine_support.h"

namespace nl {
namespace {

// Angle in degrees between two rotations (0 when they are the same, whatever the sign), in
// double: acos near 1 in float cannot tell apart rotations a few hundredths of a degree apart.
double angle_between(Quat a, Quat b) {
    // The rotation that leads from a to b; it is the identity when they agree.
    const Quat r = glm::inverse(normalize_quat(a)) * normalize_quat(b);
    const double v = std::hypot(double{r.x}, double{r.y}, double{r.z});
    // The vector part's length is the sine of half the angle and w its cosine. Taking the absolute
    // value of w makes q and -q count as the same rotation. A quarter turn has 0.707 for both, so
    // atan2 gives 45 degrees, doubled to 90.
    return 2.0 * std::atan2(v, std::abs(double{r.w})) * 180.0 / 3.14159265358979323846;
}

void expect_vec(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol) << "x";
    EXPECT_NEAR(got.y, want.y, tol) << "y";
    EXPECT_NEAR(got.z, want.z, tol) << "z";
}

float wrap(float deg) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs a full turn added to become
    // 330.
    const float r = std::fmod(deg, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

struct AxisCase {
    Vec3 euler;
    Vec3 in;
    Vec3 out;
};

// The row {90, 0, 90} shows the order: the roll takes +x to +y, then the pitch takes +y to +z.
// With the pitch first, +x would be left alone and end at +y.
TEST(Euler, AppliesZThenXThenY) {
    // Each row would come out differently in any other order.
    const AxisCase cases[] = {
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch 90 looks down
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw 90 looks right
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll 90 lifts the right side
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        expect_vec(quat_from_euler(c.euler) * c.in, c.out);
    }
}

TEST(Euler, RoundTripsThroughQuaternions) {
    const Vec3 cases[] = {{0, 0, 0},        {30, 0, 0},      {0, 45, 0},    {0, 0, 60},
                          {10, 20, 30},     {-10, 200, -30}, {80, 170, 35}, {89.5f, 10, 20},
                          {-89.5f, 300, 5}, {90, 30, 0},     {270, 0, 45},  {0, 359.9f, 0},
                          {45, 45, 45},     {120, 0, 0}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << " " << e.y << " " << e.z);
        const Quat q = quat_from_euler(e);
        const Vec3 back = euler_from_quat(q);
        for (int i = 0; i < 3; ++i) {
            // Angles must come back in the range from 0 up to but not including 360, whatever sign
            // went in.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares the rotations and not the angles, since several sets of angles can describe one
        // rotation.
        EXPECT_LT(angle_between(quat_from_euler(back), q), 0.01f);
        // The angles themselves are compared just for pitches within 89 degrees of level. A pitch
        // of 270 counts as -90 and is left out, as is 120, which has another description with a
        // smaller pitch. An input of (-10, 200, -30) must return as (350, 200, 330).
        const bool plain = std::abs(std::remainder(e.x, 360.0f)) < 89.0f;
        if (plain) expect_vec(back, Vec3(wrap(e.x), wrap(e.y), wrap(e.z)), 1e-2f);
    }
}

TEST(LookRotation, ForwardPointsAlongTheGivenDirectionAndStaysUpright) {
    const Vec3 dirs[] = {{0, 0, 1},      {1, 0, 0}, {0, 0, -1}, {1, 2, 3},
                         {-3, -1, 0.5f}, {0, 1, 0}, {0, -1, 0}};
    for (const Vec3& d : dirs) {
        SCOPED_TRACE(::testing::Message() << d.x << " " << d.y << " " << d.z);
        const Quat q = look_rotation(d);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        expect_vec(q * Vec3(0, 0, 1), glm::normalize(d));
        const Vec3 right = q * Vec3(1, 0, 0);
        EXPECT_NEAR(glm::dot(right, glm::normalize(d)), 0.0f, 1e-5f);
        // Straight up and straight down are left out, because no upright choice exists there. They
        // still have to give a unit rotation that faces the right way.
        if (std::abs(d.y) < glm::length(d) * 0.999f) {
            EXPECT_NEAR(right.y, 0.0f, 1e-5f);  // no roll
            // A level right side alone would also allow an upside-down result.
            EXPECT_GT((q * Vec3(0, 1, 0)).y, 0.0f);
        }
    }
    // A zero vector has no direction, and the identity is expected for it. The constructor takes w
    // first.
    EXPECT_EQ(look_rotation(Vec3(0.0f)), Quat(1, 0, 0, 0));
    expect_vec(look_rotation(Vec3(1, 0, 0)) * Vec3(1, 0, 0), Vec3(0, 0, -1));
}

TEST(Slerp, ClampsTheFactorAndTakesTheShortArc) {
    const Quat a = quat_from_euler(Vec3(0, 10, 0));
    const Quat b = quat_from_euler(Vec3(0, 90, 0));
    EXPECT_LT(angle_between(slerp(a, b, -1.0f), a), 0.01f);
    EXPECT_LT(angle_between(slerp(a, b, 0.0f), a), 0.01f);
    EXPECT_LT(angle_between(slerp(a, b, 1.0f), b), 0.01f);
    EXPECT_LT(angle_between(slerp(a, b, 7.0f), b), 0.01f);
    // A quarter of the way from 10 to 90 degrees is 10 + 20 = 30.
    EXPECT_LT(angle_between(slerp(a, b, 0.25f), quat_from_euler(Vec3(0, 30, 0))), 0.01f);
    // The same end given with the other sign still goes the short way.
    EXPECT_LT(angle_between(slerp(a, -b, 0.5f), quat_from_euler(Vec3(0, 50, 0))), 0.01f);
    // Across 0/360 degrees too.
    const Quat c = quat_from_euler(Vec3(0, 350, 0));
    const Quat d = quat_from_euler(Vec3(0, 10, 0));
    // The midpoint of 350 and 10 must be 0; going the long way round would give 180.
    EXPECT_LT(angle_between(slerp(c, d, 0.5f), Quat(1, 0, 0, 0)), 0.01f);
}

TEST(Lerp, ClampsTheFactor) {
    expect_vec(lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3));
    // A factor above 1 stops at the end value, and one below 0 stays at the start value.
    expect_vec(lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), Vec3(2, 4, 6));
    expect_vec(lerp(Vec3(1), Vec3(2, 4, 6), -1.0f), Vec3(1));
}

class TransformTest : public testing::EngineTest {
protected:
    // Parent at (1, 2, 3), turned 90 degrees to the right, scaled 2.
    TransformTest() {
        parent.transform().set_local_position(Vec3(1, 2, 3));
        parent.transform().set_euler_angles(Vec3(0, 90, 0));
        parent.transform().set_local_scale(Vec3(2));
        // In world space this is (1, 2, 1): the offset is doubled to 2, turned from +x to -z, and
        // added to the parent's (1, 2, 3).
        child.transform().set_local_position(Vec3(1, 0, 0));
    }
    Object& parent = engine.create("parent");
    Object& child = engine.create("child", &parent);
};

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    expect_vec(child.transform().position(), Vec3(1, 2, 1));  // local +x is world -z, doubled
    child.transform().set_local_rotation(quat_from_euler(Vec3(0, 0, 30)));
    expect_vec(child.transform().euler_angles(), Vec3(0, 90, 30), 1e-2f);
    // A roll turns about the forward axis, so forward stays where the parent's turn put it.
    expect_vec(child.transform().forward(), Vec3(1, 0, 0));
    expect_vec(child.transform().lossy_scale(), Vec3(2));

    child.transform().set_position(Vec3(5, 5, 5));
    expect_vec(child.transform().position(), Vec3(5, 5, 5));
    // The world offset from the parent is (4, 3, 2). Undoing the turn gives (-2, 3, 4), and
    // undoing the scale of 2 gives (-1, 1.5, 2).
    expect_vec(child.transform().local_position(), Vec3(-1, 1.5f, 2));
    child.transform().set_euler_angles(Vec3(0, 0, 0));
    expect_vec(child.transform().forward(), Vec3(0, 0, 1));
    // World angles of zero under a parent turned by 90 need a local turn of -90, which takes
    // forward to -x.
    expect_vec(child.transform().local_rotation() * Vec3(0, 0, 1), Vec3(-1, 0, 0));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlacement) {
    const Vec3 where = child.transform().position();
    const Quat turn = child.transform().rotation();
    child.set_parent(nullptr);
    expect_vec(child.transform().position(), where);
    EXPECT_LT(angle_between(child.transform().rotation(), turn), 0.01f);
    // With no parent left, the child itself has to carry the scale of 2; going back under the
    // parent returns its local scale to 1.
    expect_vec(child.transform().lossy_scale(), Vec3(2));
    child.set_parent(&parent);
    expect_vec(child.transform().local_position(), Vec3(1, 0, 0));
    expect_vec(child.transform().local_scale(), Vec3(1));

    // With false the local values are kept instead, so the local (1, 0, 0) becomes the world
    // position.
    child.set_parent(nullptr, false);
    expect_vec(child.transform().position(), Vec3(1, 0, 0));
}

TEST_F(TransformTest, AWorldPoseReadOnceFollowsEveryLaterChangeAboveIt) {
    // Each pose is read first, so that a kept one would be found stale.
    Object& other = engine.create("other");
    other.transform().set_local_position(Vec3(10, 0, 0));
    Object& grandchild = engine.create("grandchild", &child);
    grandchild.transform().set_local_position(Vec3(0, 0, 1));
    // The child's origin is (1, 2, 1), and the local +z step becomes 2 along world +x.
    expect_vec(grandchild.transform().position(), Vec3(3, 2, 1));
    expect_vec(grandchild.transform().forward(), Vec3(1, 0, 0));

    parent.transform().set_local_position(Vec3(0, 0, 0));  // two levels up
    expect_vec(grandchild.transform().position(), Vec3(2, 0, -2));
    parent.transform().set_local_rotation(Quat(1, 0, 0, 0));
    // With the parent's turn gone, the child sits at (2, 0, 0) and the grandchild 2 further along
    // +z, as the matrix confirms next.
    expect_vec(grandchild.transform().forward(), Vec3(0, 0, 1));
    expect_vec(Vec3(grandchild.transform().local_to_world() * Vec4(0, 0, 0, 1)), Vec3(2, 0, 2));
    child.transform().set_local_scale(Vec3(0.5f));
    // The child's scale of 0.5 under the parent's 2 makes 1, so the grandchild's step shrinks from
    // 2 to 1.
    expect_vec(grandchild.transform().position(), Vec3(2, 0, 1));
    expect_vec(grandchild.transform().inverse_transform_point(Vec3(2, 0, 3)), Vec3(0, 0, 2));

    // Another parent, without keeping the world pose: the same local pose under new axes.
    child.set_parent(&other, false);
    // The child's offset now counts unscaled from (10, 0, 0), and its own scale of 0.5 gives the
    // grandchild half a step along z.
    expect_vec(grandchild.transform().position(), Vec3(11, 0, 0.5f));
    other.transform().set_euler_angles(Vec3(0, 90, 0));
    // The turn moves the child's offset to -z and the half step to +x: (10, 0, -1) plus (0.5, 0,
    // 0).
    expect_vec(grandchild.transform().position(), Vec3(10.5f, 0, -1));
    expect_vec(grandchild.transform().forward(), Vec3(1, 0, 0));
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Object& grandchild = engine.create("grandchild", &child);
    // Accepting this would close a loop in the hierarchy. The call must leave both parents and the
    // world positions as they were.
    parent.set_parent(&grandchild);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grandchild.parent(), &child);
    expect_vec(grandchild.transform().position(), Vec3(1, 2, 1));
}

TEST_F(TransformTest, TranslateLocalMovesAlongOwnAxesUnscaled) {
    child.transform().translate_local(Vec3(0, 0, 1));  // own forward is world +x
    // Moves by exactly 1 although the parent's scale is 2; the world move below is unscaled in the
    // same way.
    expect_vec(child.transform().position(), Vec3(2, 2, 1));
    child.transform().translate_world(Vec3(0, 1, 0));
    expect_vec(child.transform().position(), Vec3(2, 3, 1));
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPoint) {
    const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 9}};
    for (const Vec3& p : points) {
        expect_vec(child.transform().inverse_transform_point(child.transform().transform_point(p)),
                   p);
    }
    // World (1, 2, 1) is the child's own origin; world (1, 2, 3) is the parent's.
    expect_vec(child.transform().inverse_transform_point(Vec3(1, 2, 1)), Vec3(0));
    // The parent's origin lies one unit behind the child along the shared x axis, counted in the
    // parent's scaled units, so it is -1 and not -2.
    expect_vec(child.transform().inverse_transform_point(Vec3(1, 2, 3)), Vec3(-1, 0, 0));
    expect_vec(parent.transform().inverse_transform_point(Vec3(1, 2, 1)), Vec3(1, 0, 0));
}

}  // namespace
}  // namespace nl
