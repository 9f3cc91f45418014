#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"

namespace nl {
namespace {

constexpr float kDt = Engine::kFixedStep;

// Names of the objects whose triggers it saw, in order.
struct Contacts : Component {
    std::vector<std::string> seen;
    void on_trigger_enter(Object& other) override { seen.push_back(other.name()); }
};

class Physics : public ::testing::Test {
protected:
    Physics() {
        device.clock = &clock;
        device.log = &log;
        engine.set_physics(world.get());
    }

    // One frame is one fixed step.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(static_cast<double>(kDt));
    }

    Object& body(const std::string& name, Vec3 at, Collider shape = Collider::sphere(0.5f)) {
        Object& o = engine.create(name);
        o.transform().set_position(at);
        o.add<Rigidbody>().use_gravity = false;
        o.add<Collider>(shape);
        o.add<Contacts>();
        return o;
    }

    Object& wall(const std::string& name, Vec3 at, Vec3 half, bool trigger = false) {
        Object& o = engine.create(name);
        o.transform().set_position(at);
        o.add<Collider>(Collider::box(half, trigger));
        o.add<Contacts>();
        return o;
    }

    template <class T>
    static T& part(Object& o) {
        T* p = o.get<T>();
        if (!p) std::abort();
        return *p;
    }
    static Rigidbody& rb(Object& o) { return part<Rigidbody>(o); }
    static std::vector<std::string>& seen(Object& o) { return part<Contacts>(o).seen; }

    std::unique_ptr<Prefs> prefs = make_memory_prefs();
    ManualClock clock;
    Log log;
    Device device;
    Engine engine{*prefs, device};
    std::unique_ptr<PhysicsWorld> world = PhysicsWorld::create(engine);
};

void expect_near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Physics, VelocityMovesTheBodyEachStepAndGravityOnlyWhenUsed) {
    Object& floating = body("floating", Vec3(0, 0, 0));
    Object& falling = body("falling", Vec3(10, 0, 0));
    rb(falling).use_gravity = true;
    rb(floating).set_velocity(Vec3(1, 2, -3));
    steps(10);
    expect_near(floating.transform().position(), Vec3(1, 2, -3) * (10 * kDt));
    expect_near(rb(floating).velocity(), Vec3(1, 2, -3));
    // Velocity first, then position, every step.
    EXPECT_NEAR(rb(falling).velocity().y, -9.81f * 10 * kDt, 1e-4f);
    EXPECT_NEAR(falling.transform().position().y, -9.81f * kDt * kDt * 55, 1e-4f);
    EXPECT_EQ(falling.transform().position().x, 10.0f);
}

TEST_F(Physics, DragDividesVelocityEachStep) {
    struct Case {
        float drag, angular_drag;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.3f, 0.05f}, {2.0f, 1.0f}, {50.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        Object& o = body("o", Vec3(0));
        rb(o).drag = c.drag;
        rb(o).angular_drag = c.angular_drag;
        rb(o).set_velocity(Vec3(4, 0, -2));
        rb(o).set_angular_velocity(Vec3(0, 3, 0));
        steps(5);
        const float f = std::pow(1.0f / (1.0f + c.drag * kDt), 5.0f);
        const float fa = std::pow(1.0f / (1.0f + c.angular_drag * kDt), 5.0f);
        expect_near(rb(o).velocity(), Vec3(4, 0, -2) * f);
        expect_near(rb(o).angular_velocity(), Vec3(0, 3, 0) * fa);
        o.destroy();
        steps(1);
    }
}

TEST_F(Physics, VelocityChangeIgnoresMassButForceDoesNot) {
    for (float mass : {0.1f, 1.0f, 50.0f}) {
        SCOPED_TRACE(mass);
        Object& o = body("o", Vec3(0));
        rb(o).mass = mass;
        rb(o).add_velocity_change(Vec3(0, -10, 0));
        rb(o).add_velocity_change(Vec3(0, 3, 1));
        expect_near(rb(o).velocity(), Vec3(0, -7, 1));
        rb(o).add_force(Vec3(5, 0, 0));
        steps(1);
        expect_near(rb(o).velocity(), Vec3(5 * kDt / mass, -7, 1));
        // A force acts for one step only.
        steps(1);
        expect_near(rb(o).velocity(), Vec3(5 * kDt / mass, -7, 1));
        o.destroy();
        steps(1);
    }
}

TEST_F(Physics, MotionGivenBeforeTheObjectWakesIsKept) {
    Object* o = nullptr;
    {
        Engine::BuildScope scope(engine);
        o = &body("late", Vec3(0));
        rb(*o).add_velocity_change(Vec3(0, -10, 0));
        rb(*o).add_torque(Vec3(0, 1, 0));
    }
    steps(1);
    EXPECT_NEAR(rb(*o).velocity().y, -10.0f, 1e-4f);
    EXPECT_GT(rb(*o).angular_velocity().y, 0.0f);
    EXPECT_NEAR(o->transform().position().y, -10.0f * kDt, 1e-4f);
}

TEST_F(Physics, TorqueActsThroughInertiaForOneStepAndAngularDragSlowsTheSpin) {
    Object& o = body("spinner", Vec3(0));  // ball of radius 0.5: I = 0.4 m r^2
    rb(o).mass = 2.0f;
    rb(o).angular_drag = 0.0f;
    rb(o).add_torque(Vec3(0, 1, 0));
    steps(1);
    const float w = 1.0f / (0.4f * 2.0f * 0.25f) * kDt;
    expect_near(rb(o).angular_velocity(), Vec3(0, w, 0));
    steps(9);
    expect_near(rb(o).angular_velocity(), Vec3(0, w, 0));
    // The body really turns: about y by w per second.
    const Vec3 f = o.transform().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z), w * 10 * kDt, 1e-3f);
    rb(o).angular_drag = 5.0f;
    steps(10);
    EXPECT_NEAR(rb(o).angular_velocity().y, w * std::pow(1.0f / (1.0f + 5.0f * kDt), 10.0f), 1e-5f);
}

TEST_F(Physics, PointVelocityAddsTheSpin) {
    Object& o = body("o", Vec3(1, 2, 3));
    rb(o).angular_drag = 0.0f;
    rb(o).set_velocity(Vec3(1, 0, 0));
    rb(o).set_angular_velocity(Vec3(0, 0, 2));
    expect_near(rb(o).point_velocity(Vec3(2, 2, 3)), Vec3(1, 2, 0));
    expect_near(rb(o).point_velocity(Vec3(1, 1.99f, 3)), Vec3(1.02f, 0, 0));
    steps(3);
    // Measured from where the centre is now.
    const Vec3 c = o.transform().position();
    expect_near(c, Vec3(1 + 3 * kDt, 2, 3));
    expect_near(rb(o).point_velocity(c + Vec3(0, 1, 0)), Vec3(-1, 0, 0));
}

// A body swimming as the aquarium's do: each step its velocity is forced along its forward.
// Against a wall met at an angle, it is turned away only when it turns about a point behind
// its collider.
TEST_F(Physics, ABodyTurningBehindItsColliderIsTurnedAwayFromAWall) {
    struct Case {
        const char* name;
        std::optional<Vec3> center_of_mass;
        bool turned_away;
    };
    const Case cases[] = {{"about its collider", std::nullopt, false},
                          {"about a point behind it", Vec3(0, 0, -0.15f), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* made = nullptr;
        Object* glass = nullptr;
        {
            // Settings are read when the objects wake.
            Engine::BuildScope scope(engine);
            glass = &wall("wall", Vec3(2.25f, 0, 0), Vec3(0.25f, 5, 5));
            part<Collider>(*glass).friction = 0.0f;
            made = &body("swimmer", Vec3(0));
            part<Collider>(*made).friction = 0.0f;
            rb(*made).center_of_mass = c.center_of_mass;
            rb(*made).angular_drag = 0.5f;
            rb(*made).mass = 0.1f;
            // 30 degrees off the wall's normal, towards +z.
            made->transform().set_rotation(look_rotation(Vec3(0.866f, 0, 0.5f)));
        }
        Object& o = *made;
        for (int i = 0; i < 400; ++i) {
            rb(o).set_velocity(o.transform().forward() * 0.3f);
            steps(1);
        }
        const Vec3 f = o.transform().forward();
        if (c.turned_away) {
            EXPECT_LT(f.x, -0.2f) << "heading " << f.x << " " << f.y << " " << f.z;
        } else {
            EXPECT_GT(f.x, 0.8f);  // still pressing on
        }
        // Either way the wall holds it, its collider where the body is.
        EXPECT_LT(o.transform().position().x, 1.51f);
        o.destroy();
        glass->destroy();
        steps(1);
    }
}

TEST_F(Physics, ABodyOffItsCentreOfMassIsFoundWhereItsColliderIs) {
    Object* made = nullptr;
    {
        Engine::BuildScope scope(engine);
        made = &body("o", Vec3(0, 0, 5), Collider::sphere(0.5f));
        rb(*made).center_of_mass = Vec3(0, 0, -1);
    }
    Object& o = *made;
    steps(1);
    // The ray meets the collider around the object's own position...
    auto hit = world->raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    // ...and a spin turns it about the point behind.
    rb(o).angular_drag = 0.0f;
    rb(o).set_angular_velocity(Vec3(0, 3.14159265f / 2.0f, 0));
    steps(50);  // a quarter turn
    expect_near(o.transform().position(), Vec3(1, 0, 4), 2e-3f);
    expect_near(rb(o).point_velocity(Vec3(0, 0, 4)), Vec3(0), 1e-4f);
}

TEST_F(Physics, SpinIsLimitedToTheBodysMostAngularSpeed) {
    Object& o = body("o", Vec3(0));
    rb(o).angular_drag = 0.0f;
    rb(o).max_angular_speed = 2.0f;
    rb(o).add_torque(Vec3(30, 40, 0));
    steps(1);
    expect_near(rb(o).angular_velocity(), Vec3(1.2f, 1.6f, 0));
    rb(o).set_angular_velocity(Vec3(0, 0, 0.5f));
    steps(1);
    expect_near(rb(o).angular_velocity(), Vec3(0, 0, 0.5f));
}

TEST_F(Physics, TheMaterialsOfBothCollidersDecideTheBounce) {
    struct Case {
        float ball, floor, speed_back;
    };
    const Case cases[] = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 2.0f}, {1.0f, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        Object* made = nullptr;
        Object* under = nullptr;
        {
            Engine::BuildScope scope(engine);
            under = &wall("floor", Vec3(0, -1.25f, 0), Vec3(5, 0.25f, 5));
            part<Collider>(*under).restitution = c.floor;
            made = &body("ball", Vec3(0, -0.4f, 0));
            part<Collider>(*made).restitution = c.ball;
        }
        Object& ball = *made;
        Object& floor = *under;
        rb(ball).set_velocity(Vec3(0, -2, 0));
        steps(30);
        EXPECT_NEAR(rb(ball).velocity().y, c.speed_back, 0.05f);
        ball.destroy();
        floor.destroy();
        steps(1);
    }
}

TEST_F(Physics, WallsKeepAFastBodyInside) {
    // A closed box, inside from -2 to 2 on each axis.
    const float h = 2.25f;
    wall("x-", Vec3(-h, 0, 0), Vec3(0.25f, 2.5f, 2.5f));
    wall("x+", Vec3(h, 0, 0), Vec3(0.25f, 2.5f, 2.5f));
    wall("y-", Vec3(0, -h, 0), Vec3(2.5f, 0.25f, 2.5f));
    wall("y+", Vec3(0, h, 0), Vec3(2.5f, 0.25f, 2.5f));
    wall("z-", Vec3(0, 0, -h), Vec3(2.5f, 2.5f, 0.25f));
    wall("z+", Vec3(0, 0, h), Vec3(2.5f, 2.5f, 0.25f));
    Object& ball = body("ball", Vec3(0), Collider::sphere(0.3f));
    Object& brick = body("brick", Vec3(1, 1, 1), Collider::box(Vec3(0.2f, 0.3f, 0.25f)));
    rb(ball).use_gravity = true;
    float worst = 0.0f;
    for (int i = 0; i < 500; ++i) {
        if (i % 50 == 0) {
            // Fast enough to cross a wall in one step.
            rb(ball).set_velocity(Vec3(40, -35, 27) * (i % 100 == 0 ? 1.0f : -1.0f));
            rb(brick).set_velocity(Vec3(-31, 44, 38));
        }
        steps(1);
        for (Object* o : {&ball, &brick}) {
            const Vec3 p = glm::abs(o->transform().position());
            worst = std::max({worst, p.x, p.y, p.z});
        }
    }
    EXPECT_LT(worst, 2.0f);
}

TEST_F(Physics, TriggerEntersOncePerContactForBothObjects) {
    Object& zone = wall("c_push1", Vec3(0), Vec3(1), true);
    Object& ball = body("ball", Vec3(-3, 0, 0), Collider::sphere(0.25f));
    rb(ball).set_velocity(Vec3(5, 0, 0));
    // 0.1 per step: the ball's edge reaches the zone's face (x = -1) in step 18, and the
    // contact comes in that step, at the new pose.
    steps(17);
    EXPECT_TRUE(seen(ball).empty());
    steps(1);
    EXPECT_EQ(seen(ball).size(), 1u);
    steps(42);  // through the zone and out the far side: a trigger does not stop it
    EXPECT_GT(ball.transform().position().x, 2.0f);
    EXPECT_EQ(seen(ball), std::vector<std::string>{"c_push1"});
    EXPECT_EQ(seen(zone), std::vector<std::string>{"ball"});

    rb(ball).set_velocity(Vec3(-5, 0, 0));
    steps(30);  // back in: a new contact
    EXPECT_EQ(seen(ball).size(), 2u);
    EXPECT_EQ(seen(zone).size(), 2u);
    rb(ball).set_velocity(Vec3(0));
    ball.transform().set_position(Vec3(0));
    steps(10);  // staying inside makes no more
    EXPECT_EQ(seen(ball).size(), 2u);

    // A zone shown over a body already inside touches it anew.
    zone.set_active(false);
    steps(5);
    EXPECT_EQ(seen(ball).size(), 2u);
    zone.set_active(true);
    steps(1);
    EXPECT_EQ(seen(ball), (std::vector<std::string>{"c_push1", "c_push1", "c_push1"}));
    EXPECT_EQ(seen(zone), (std::vector<std::string>{"ball", "ball", "ball"}));
}

TEST_F(Physics, TriggersSeeKinematicAndStaticCollidersButNotOtherStaticTriggers) {
    Object& zone = wall("zone", Vec3(0), Vec3(1), true);
    wall("other zone", Vec3(0.5f, 0, 0), Vec3(1), true);
    Object& mover = body("mover", Vec3(5, 0, 0), Collider::box(Vec3(0.3f)));
    rb(mover).kinematic = true;
    mover.transform().set_position(Vec3(-1.31f, 0, 0));  // a hair's breadth outside
    steps(2);
    EXPECT_TRUE(seen(zone).empty());
    mover.transform().set_position(Vec3(0.5f, 0, 0));  // moved by game code, into the zone
    steps(1);
    EXPECT_EQ(seen(mover), (std::vector<std::string>{"zone", "other zone"}));
    EXPECT_EQ(seen(zone), std::vector<std::string>{"mover"});
    wall("post", Vec3(0, 0.9f, 0), Vec3(0.2f));  // a static wall put inside the zone
    steps(1);
    EXPECT_EQ(seen(zone), (std::vector<std::string>{"mover", "post"}));
}

TEST_F(Physics, RayHitsTheNearestSolidColliderWithinReach) {
    wall("far", Vec3(0, 0, 8), Vec3(2, 2, 0.25f));
    Object& near = wall("near", Vec3(0, 0, 5), Vec3(2, 2, 0.25f));
    wall("zone", Vec3(0, 0, 2), Vec3(2, 2, 0.25f), true);
    const Vec3 from(0.5f, 0.5f, 0);
    const Vec3 ahead(0, 0, 3);  // any length will do

    auto hit = world->raycast(from, ahead, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &near);
    expect_near(hit->point, Vec3(0.5f, 0.5f, 4.75f), 1e-3f);
    expect_near(hit->normal, Vec3(0, 0, -1), 1e-3f);
    EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);

    EXPECT_FALSE(world->raycast(from, ahead, 4.7f));
    EXPECT_TRUE(world->raycast(from, ahead, 4.8f));
    EXPECT_FALSE(world->raycast(from, Vec3(0, 0, -1), 50.0f));
    EXPECT_FALSE(world->raycast(from, Vec3(0), 50.0f));

    near.set_active(false);
    hit = world->raycast(from, ahead, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "far");

    // A body counts, sized by its object's scale; moved by game code, the ray finds it there
    // without waiting for a step.
    Object& ball = engine.create("ball");
    ball.transform().set_local_scale(Vec3(2));
    ball.add<Rigidbody>().use_gravity = false;
    ball.add<Collider>(Collider::sphere(0.5f));
    ball.transform().set_position(Vec3(0.5f, 0.5f, 3));
    hit = world->raycast(from, ahead, 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &ball);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
}

TEST_F(Physics, DestroyedObjectsLeaveTheWorld) {
    struct DestroyOther : Component {
        void on_trigger_enter(Object& other) override { other.destroy(); }
    };
    Object& first = wall("first", Vec3(0), Vec3(0.5f), true);
    first.add<DestroyOther>();
    Object& second = wall("second", Vec3(1, 0, 0), Vec3(0.4f), true);
    Object& ball = body("ball", Vec3(-0.9f, 0, 0), Collider::sphere(0.25f));
    rb(ball).set_velocity(Vec3(40, 0, 0));

    // One frame of three steps: the ball enters "first" and is destroyed there, then reaches
    // "second" in the next step of the same frame, which must not count.
    engine.frame(3.0 * kDt);
    EXPECT_EQ(seen(first), std::vector<std::string>{"ball"});
    EXPECT_TRUE(seen(second).empty());
    EXPECT_EQ(engine.find("ball"), nullptr);
    EXPECT_FALSE(world->raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), 50.0f));

    Object& box = body("box", Vec3(1, 0, 0), Collider::box(Vec3(0.2f)));
    steps(1);
    EXPECT_EQ(seen(second), std::vector<std::string>{"box"});
    // A trigger destroyed over a body, then the body itself.
    second.destroy();
    steps(2);
    EXPECT_EQ(seen(box), std::vector<std::string>{"second"});
    box.destroy();
    steps(2);
    EXPECT_EQ(seen(first), std::vector<std::string>{"ball"});
}

TEST_F(Physics, GameCodeMovesBodiesThroughTheirTransform) {
    Object& o = body("o", Vec3(0));
    rb(o).set_velocity(Vec3(1, 0, 0));
    steps(2);
    o.transform().set_position(Vec3(10, 5, 0));
    o.transform().set_euler_angles(Vec3(0, 90, 0));
    steps(1);
    expect_near(o.transform().position(), Vec3(10 + kDt, 5, 0));
    expect_near(o.transform().forward(), Vec3(1, 0, 0));
    expect_near(rb(o).velocity(), Vec3(1, 0, 0));
    // Hidden and shown again, it comes back at rest where its Transform is.
    o.set_active(false);
    o.set_active(true);
    steps(1);
    expect_near(rb(o).velocity(), Vec3(0));
    expect_near(o.transform().position(), Vec3(10 + kDt, 5, 0));

    // A child body keeps its world pose through a moved parent.
    Object& parent = engine.create("parent");
    parent.transform().set_position(Vec3(0, 10, 0));
    Object& child = body("child", Vec3(0));
    child.set_parent(&parent, false);
    steps(1);
    expect_near(child.transform().position(), Vec3(0, 10, 0));
    parent.transform().set_position(Vec3(3, 10, 0));
    steps(1);
    expect_near(child.transform().position(), Vec3(3, 10, 0));

    // A wall is found where it is after a step left it alone, and then after its parent moved.
    Object& glass = wall("glass", Vec3(0, 0, 5), Vec3(2, 2, 0.25f));
    glass.set_parent(&parent, false);
    steps(1);
    const Vec3 past_the_child(4.5f, 10, -5);
    auto hit = world->raycast(past_the_child, Vec3(0, 0, 1), 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 4.75f, 1e-3f);
    parent.transform().set_position(Vec3(3, 10, 2));
    hit = world->raycast(past_the_child, Vec3(0, 0, 1), 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 6.75f, 1e-3f);
}

TEST_F(Physics, WorldPlugsInLateAndUnplugsWhenGone) {
    engine.set_physics(nullptr);
    world.reset();
    Object& o = body("o", Vec3(0));
    rb(o).set_velocity(Vec3(0, 1, 0));
    steps(1);  // no world: nothing moves
    EXPECT_EQ(o.transform().position(), Vec3(0));

    world = PhysicsWorld::create(engine);
    engine.set_physics(world.get());
    EXPECT_EQ(physics_world(engine), world.get());
    steps(1);
    expect_near(o.transform().position(), Vec3(0, kDt, 0));

    world.reset();
    EXPECT_EQ(engine.physics(), nullptr);
    expect_near(rb(o).velocity(), Vec3(0, 1, 0));
    steps(1);
    o.destroy();
    steps(1);
}

}  // namespace
}  // namespace nl
