// Contacts of a body whose collider is one ball set off its centre of mass (a jellyfish: it turns
// about a point behind its bell). Bullet holds such a body as a compound shape of one sphere and
// meets it through its general compound algorithms: against the glass through one compound layer,
// against another such body through two, each with its own bounds tests, lists of manifolds and
// wrappers. The pairs here go straight to the algorithm Bullet's dispatcher has for the balls
// (sphere-box and sphere-sphere in the game's world).
//
// They keep everything the general layers do for such a pair: the same bounds tests, in the same
// order, decide when the inner algorithm (and with it its manifold) is made and dropped, the
// kept contacts are refreshed as often, and the same objects, shape numbers and wrappers stand
// on each side. So the manifolds, their order and every contact are those of the general
// machinery, and the bodies move exactly as before. Any other compound goes to Bullet's own.
#pragma once

#include <btBulletCollisionCommon.h>

namespace nl::bullet {

// The ball of a compound of one sphere (without a tree of its children's bounds), or null.
const btSphereShape* offset_ball(const btCollisionShape* shape);

// The bounds Bullet gives `compound`, an offset ball, at `pose`, to the bit: worked out as its
// general routine for compounds does, without the calls through the shapes.
void offset_ball_bounds(const btCompoundShape& compound, const btTransform& pose, btVector3& min,
                        btVector3& max);

// The create functions for offset balls against boxes and against each other. They must outlive
// the dispatcher they are registered with.
class OffsetBallPairs {
public:
    // Falls back to `config`'s functions for compounds that are not offset balls.
    explicit OffsetBallPairs(btCollisionConfiguration& config);
    void register_with(btCollisionDispatcher& dispatcher);

    struct BallBox final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };
    struct BallBall final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    BallBox ball_box_;
    BallBox box_ball_;
    BallBall ball_ball_;
};

}  // namespace nl::bullet
