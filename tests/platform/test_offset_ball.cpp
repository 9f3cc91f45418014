// The short way for a ball set off its body's centre of mass must move every body exactly as
// Bullet's general compound algorithms do: two worlds are built alike, one with it, and stepped
// together through throws against the glass and into each other, spins, and parting.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/bullet/offset_ball.h"

namespace nl::bullet {
namespace {

struct Tank {
    Tank(bool short_way, bool own_ball_box) {
        if (own_ball_box) {
            // As the game's world has it: the ball's own test against the glass.
            box_sphere.m_swapped = true;
            dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                   &sphere_box);
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                   &box_sphere);
        }
        if (short_way) {
            pairs.emplace(config);
            pairs->register_with(dispatcher);
        }
        world.setGravity(btVector3(0, -2, 0));
        // The glass: a floor and four walls around a box of water 4 wide.
        glass(btVector3(0, -2.25f, 0), btVector3(2.5f, 0.25f, 2.5f));
        glass(btVector3(2.25f, 0, 0), btVector3(0.25f, 2.5f, 2.5f));
        glass(btVector3(-2.25f, 0, 0), btVector3(0.25f, 2.5f, 2.5f));
        glass(btVector3(0, 0, 2.25f), btVector3(2.5f, 2.5f, 0.25f));
        glass(btVector3(0, 0, -2.25f), btVector3(2.5f, 2.5f, 0.25f));
        // Offset balls thrown into each other and at the walls, spinning.
        for (int i = 0; i < 6; ++i) {
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.3f)),
                                    ball(0.3f + 0.05f * i));
            const float side = i % 2 ? 1.0f : -1.0f;
            body(std::move(compound), btVector3(side * 1.2f, -1.0f + 0.35f * i, 0.1f * i),
                 btVector3(-side * (2.0f + 0.3f * i), 0.5f, 0.4f * (i - 3)),
                 btVector3(0.2f * i, 1.0f, -0.5f));
        }
        // A compound that is no offset ball goes Bullet's own way among them.
        auto two = std::make_unique<btCompoundShape>(false, 2);
        two->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0.3f)),
                           ball(0.3f));
        two->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -0.3f)),
                           ball(0.3f));
        body(std::move(two), btVector3(0, 1.2f, 0), btVector3(0, -1, 1), btVector3(1, 0, 0));
    }
    ~Tank() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    btCollisionShape* ball(float r) {
        shapes.push_back(std::make_unique<btSphereShape>(r));
        return shapes.back().get();
    }
    void glass(btVector3 at, btVector3 half) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setOrigin(at);
        info.m_restitution = 0.5f;
        objects.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(static_cast<btRigidBody*>(objects.back().get()));
    }
    void body(std::unique_ptr<btCompoundShape> shape, btVector3 at, btVector3 v, btVector3 w) {
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_restitution = 0.6f;
        info.m_friction = 0.3f;
        auto b = std::make_unique<btRigidBody>(info);
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setLinearVelocity(v);
        b->setAngularVelocity(w);
        moving.push_back(b.get());
        world.addRigidBody(b.get());
        objects.push_back(std::move(b));
        shapes.push_back(std::move(shape));
    }

    // Touching pairs now: ball against ball, ball against glass.
    std::pair<int, int> touching() {
        int balls = 0, walls = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getInternalManifoldPointer()[i];
            if (!m->getNumContacts()) continue;
            const bool a = m->getBody0()->isStaticObject(), b = m->getBody1()->isStaticObject();
            (a || b ? walls : balls) += 1;
        }
        return {balls, walls};
    }

    btDefaultCollisionConfiguration config;
    // These outlive the dispatcher.
    btSphereBoxCollisionAlgorithm::CreateFunc sphere_box, box_sphere;
    std::optional<OffsetBallPairs> pairs;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> moving;
};

// Whichever algorithm the dispatcher has for a ball against a box.
class OffsetBall : public ::testing::TestWithParam<bool> {};

TEST_P(OffsetBall, BodiesMoveToTheBitAsThroughBulletsCompoundAlgorithms) {
    Tank general(false, GetParam());
    Tank short_way(true, GetParam());
    int ball_contacts = 0, wall_contacts = 0, partings = 0;
    int touching_before = 0;
    for (int step = 0; step < 900; ++step) {
        general.world.stepSimulation(1.0f / 60, 0);
        short_way.world.stepSimulation(1.0f / 60, 0);
        ASSERT_EQ(general.dispatcher.getNumManifolds(), short_way.dispatcher.getNumManifolds())
            << "step " << step;
        for (std::size_t i = 0; i < general.moving.size(); ++i) {
            const btTransform& g = general.moving[i]->getWorldTransform();
            const btTransform& s = short_way.moving[i]->getWorldTransform();
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(g.getOrigin()[k], s.getOrigin()[k]) << "step " << step << " body " << i;
                ASSERT_EQ(g.getRotation()[k], s.getRotation()[k]) << "step " << step << " body " << i;
                ASSERT_EQ(general.moving[i]->getAngularVelocity()[k],
                          short_way.moving[i]->getAngularVelocity()[k]);
            }
        }
        const auto [balls, walls] = short_way.touching();
        ball_contacts += balls;
        wall_contacts += walls;
        if (balls + walls < touching_before) ++partings;
        touching_before = balls + walls;
        // Now and then a kick, so that bodies meet again after they have come to rest.
        if (step % 150 == 149)
            for (Tank* t : {&general, &short_way})
                for (std::size_t i = 0; i < t->moving.size(); ++i)
                    t->moving[i]->setLinearVelocity(btVector3(i % 2 ? -3.0f : 3.0f, 2, 0.5f));
    }
    // The run saw what it is meant to compare.
    EXPECT_GT(ball_contacts, 20);
    EXPECT_GT(wall_contacts, 100);
    EXPECT_GT(partings, 5);
    // And the short way was taken for the offset balls, not Bullet's compound algorithm.
    btBroadphasePairArray& pairs = short_way.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    int offset_pairs = 0;
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!pairs[i].m_algorithm || !offset_ball(a->getCollisionShape()) ||
            !offset_ball(b->getCollisionShape()))
            continue;
        ++offset_pairs;
        EXPECT_EQ(dynamic_cast<btCompoundCollisionAlgorithm*>(pairs[i].m_algorithm), nullptr);
    }
    EXPECT_GT(offset_pairs, 0);
}

INSTANTIATE_TEST_SUITE_P(BallAgainstBox, OffsetBall, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "SphereBox" : "Convex"; });

// The bounds worked out for an offset ball are Bullet's own for the compound, to the bit, at any
// pose, for balls of any size set off in any direction (a compound with a margin too).
TEST(OffsetBallBounds, AreBulletsOwnForTheCompoundToTheBit) {
    btSphereShape ball(0.7f);
    std::uint32_t seed = 12345;
    const auto draw = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int shape = 0; shape < 20; ++shape) {
        ball.setUnscaledRadius(draw(0.05f, 3.0f));
        btCompoundShape compound(false, 1);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(),
                                           btVector3(draw(-1, 1), draw(-1, 1), draw(-1, 1))),
                               &ball);
        if (shape % 4 == 3) compound.setMargin(draw(0.0f, 0.2f));
        ASSERT_NE(offset_ball(&compound), nullptr);
        for (int pose = 0; pose < 500; ++pose) {
            const btQuaternion q(btVector3(draw(-1, 1), draw(-1, 1), draw(-1, 1)).safeNormalize(),
                                 draw(-7, 7));
            const btTransform at(q, btVector3(draw(-20, 20), draw(-20, 20), draw(-20, 20)));
            btVector3 min, max, our_min, our_max;
            compound.getAabb(at, min, max);
            offset_ball_bounds(compound, at, our_min, our_max);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(std::memcmp(&min[k], &our_min[k], sizeof(btScalar)), 0) << shape << " " << pose;
                ASSERT_EQ(std::memcmp(&max[k], &our_max[k], sizeof(btScalar)), 0) << shape << " " << pose;
            }
        }
    }
}

}  // namespace
}  // namespace nl::bullet
