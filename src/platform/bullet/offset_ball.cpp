#include "platform/bullet/offset_ball.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereSphereCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>

namespace nl::bullet {

const btSphereShape* offset_ball(const btCollisionShape* shape) {
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1 || compound->getDynamicAabbTree()) return nullptr;
    const btCollisionShape* child = compound->getChildShape(0);
    if (child->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return nullptr;
    return static_cast<const btSphereShape*>(child);
}

namespace {

// A compound's own bounds around its children, and its margin, which it keeps to itself.
struct CompoundInside : btCompoundShape {
    static const btVector3& low(const btCompoundShape& c) { return c.*(&CompoundInside::m_localAabbMin); }
    static const btVector3& high(const btCompoundShape& c) { return c.*(&CompoundInside::m_localAabbMax); }
    static btScalar margin(const btCompoundShape& c) { return c.*(&CompoundInside::m_collisionMargin); }
};

}  // namespace

void offset_ball_bounds(const btCompoundShape& compound, const btTransform& pose, btVector3& min,
                        btVector3& max) {
    const btVector3& low = CompoundInside::low(compound);
    const btVector3& high = CompoundInside::high(compound);
    const btScalar m = CompoundInside::margin(compound);
    const btVector3 half = btScalar(0.5) * (high - low) + btVector3(m, m, m);
    const btVector3 centre = pose(btScalar(0.5) * (high + low));
    const btMatrix3x3 reach = pose.getBasis().absolute();
    const btVector3 extent = half.dot3(reach[0], reach[1], reach[2]);
    min = centre - extent;
    max = centre + extent;
}

namespace {

// An offset ball where it stands this step: its body's wrapper, and its ball's centre and bounds
// (worked out as Bullet moves a child and bounds a sphere, to the bit).
struct PlacedBall {
    explicit PlacedBall(const btCollisionObjectWrapper* owner)
        : body(owner),
          ball(static_cast<const btCompoundShape*>(owner->getCollisionShape())->getChildShape(0)),
          local(static_cast<const btCompoundShape*>(owner->getCollisionShape())->getChildTransform(0)),
          centre(owner->getWorldTransform()(local.getOrigin())) {
        const btScalar r = ball->getMargin();
        const btVector3 extent(r, r, r);
        min = centre - extent;
        max = centre + extent;
    }
    // The ball's whole pose, for the algorithm inside, once the bounds say it may touch.
    btTransform world() const { return body->getWorldTransform() * local; }
    // Enough for an algorithm that reads only the ball's centre: the same point (Bullet moves a
    // child's origin by the same sum), the body's own turn.
    btTransform world(bool centre_only) const {
        return centre_only ? btTransform(body->getWorldTransform().getBasis(), centre) : world();
    }

    const btCollisionObjectWrapper* body;
    const btCollisionShape* ball;
    const btTransform& local;
    btVector3 centre;
    btVector3 min, max;
};

bool overlap(const btVector3& min0, const btVector3& max0, const btVector3& min1,
             const btVector3& max1) {
    return TestAabbAgainstAabb2(min0, max0, min1, max1);
}

// The bounds a compound's algorithm tests a child's against before it looks closer.
bool reaches(const PlacedBall& b, const btManifoldResult& out, const btVector3& min,
             const btVector3& max) {
    const btScalar t = out.m_closestPointDistanceThreshold;
    const btVector3 reach(t, t, t);
    return overlap(b.min - reach, b.max + reach, min, max);
}

// The kept contacts of an inner algorithm brought up to the bodies' poses, as each compound layer
// above it does before it looks for new ones.
void refresh(btPersistentManifold* manifold, btManifoldResult* out) {
    if (!manifold || !manifold->getNumContacts()) return;
    out->setPersistentManifold(manifold);
    out->refreshContactPoints();
    out->setPersistentManifold(nullptr);
}

// Stands `ball` (the placed child) in for its body on its side of `out` while `run` goes, with
// the child's shape number, as a compound's algorithm does.
template <class Run>
void as_child(btManifoldResult* out, const btCollisionObjectWrapper* ball, Run run) {
    if (out->getBody0Internal() == ball->getCollisionObject()) {
        const btCollisionObjectWrapper* kept = out->getBody0Wrap();
        out->setBody0Wrap(ball);
        out->setShapeIdentifiersA(-1, 0);
        run();
        out->setBody0Wrap(kept);
    } else {
        const btCollisionObjectWrapper* kept = out->getBody1Wrap();
        out->setBody1Wrap(ball);
        out->setShapeIdentifiersB(-1, 0);
        run();
        out->setBody1Wrap(kept);
    }
}

// The base of the two pairs: the inner algorithm, made and dropped with its manifold; no sweeps
// (the world steps discretely).
class OffsetBallAlgorithm : public btActivatingCollisionAlgorithm {
public:
    using btActivatingCollisionAlgorithm::btActivatingCollisionAlgorithm;
    ~OffsetBallAlgorithm() override { drop(); }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (inner_) inner_->getAllContactManifolds(manifolds);
    }

protected:
    // The algorithm the dispatcher gives the two, as a compound's algorithm asks for its child's.
    void make(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
        inner_ = m_dispatcher->findAlgorithm(a, b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        // Bullet's ball against a ball or a box looks only at the ball's centre; its contacts
        // are kept in the bodies' frames.
        centre_only_ = dynamic_cast<btSphereSphereCollisionAlgorithm*>(inner_) ||
                       dynamic_cast<btSphereBoxCollisionAlgorithm*>(inner_);
        find_manifold();
    }
    // Whether the balls' whole poses may be left out this time: made (at whole poses), and one
    // of those two.
    bool centre_only() const { return inner_ && centre_only_; }
    void run(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
             const btDispatcherInfo& info, btManifoldResult* out) {
        inner_->processCollision(a, b, info, out);
        // Some algorithms make their manifold on their first look.
        if (!manifold_) find_manifold();
    }
    void find_manifold() {
        btManifoldArray manifolds;
        inner_->getAllContactManifolds(manifolds);
        manifold_ = manifolds.size() == 1 ? manifolds[0] : nullptr;
    }
    void drop() {
        if (!inner_) return;
        inner_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(inner_);
        inner_ = nullptr;
        manifold_ = nullptr;
    }

    btCollisionAlgorithm* inner_ = nullptr;
    btPersistentManifold* manifold_ = nullptr;  // inner_'s own, when it has one
    bool centre_only_ = false;                  // inner_ reads only the balls' centres
};

// An offset ball against a box: Bullet's sphere-box algorithm on the ball where it stands.
class BallBoxAlgorithm final : public OffsetBallAlgorithm {
public:
    BallBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                     const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                     bool swapped)
        : OffsetBallAlgorithm(ci, body0, body1), swapped_(swapped) {
        const btCollisionObjectWrapper* ball = swapped ? body1 : body0;
        // Made at once, at the body's own pose, as a compound's algorithm makes its children's.
        btCollisionObjectWrapper child(ball, offset_ball(ball->getCollisionShape()),
                                       ball->getCollisionObject(), ball->getWorldTransform(), -1, 0);
        make(&child, swapped ? body0 : body1);
    }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* out) override {
        const PlacedBall ball(swapped_ ? body1 : body0);
        const btCollisionObjectWrapper* box = swapped_ ? body0 : body1;
        refresh(manifold_, out);
        btVector3 min, max;
        box->getCollisionShape()->getAabb(box->getWorldTransform(), min, max);
        if (reaches(ball, *out, min, max)) {
            const btTransform world = ball.world(centre_only());
            btCollisionObjectWrapper child(ball.body, ball.ball, ball.body->getCollisionObject(),
                                           world, ball.local, -1, 0);
            if (!inner_) make(&child, box);
            as_child(out, &child, [&] { run(&child, box, info, out); });
        }
        // Dropped, with its manifold, once the ball's bounds leave the box's.
        if (!overlap(ball.min, ball.max, min, max)) drop();
    }

private:
    bool swapped_;
};

// Two offset balls: Bullet's sphere-sphere algorithm on the balls where they stand. The general
// machinery meets the first body's ball with the second body's compound, and that compound's
// ball with the first ball: the sphere-sphere algorithm sits inside a middle layer, which has its
// own bounds test and its own time to be made and dropped, and its manifold has the second body
// first.
class BallBallAlgorithm final : public OffsetBallAlgorithm {
public:
    BallBallAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
        : OffsetBallAlgorithm(ci, body0, body1) {
        btCollisionObjectWrapper child_a(body0, offset_ball(body0->getCollisionShape()),
                                         body0->getCollisionObject(), body0->getWorldTransform(),
                                         -1, 0);
        make_inner(&child_a, body1);
    }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* out) override {
        const PlacedBall a(body0);
        refresh(manifold_, out);
        btVector3 min, max;  // the second body's compound, whole
        offset_ball_bounds(*static_cast<const btCompoundShape*>(body1->getCollisionShape()),
                           body1->getWorldTransform(), min, max);
        if (reaches(a, *out, min, max)) {
            const bool centre_only = this->centre_only();
            const btTransform world_a = a.world(centre_only);
            btCollisionObjectWrapper child_a(body0, a.ball, body0->getCollisionObject(), world_a,
                                             a.local, -1, 0);
            if (!middle_) {
                middle_ = true;
                make_inner(&child_a, body1);
            }
            as_child(out, &child_a, [&] {
                // The middle layer: the second ball against the first.
                const PlacedBall b(body1);
                refresh(manifold_, out);
                if (reaches(b, *out, a.min, a.max)) {
                    const btTransform world_b = b.world(centre_only);
                    btCollisionObjectWrapper child_b(body1, b.ball, body1->getCollisionObject(),
                                                     world_b, b.local, -1, 0);
                    if (!inner_) make(&child_b, &child_a);
                    as_child(out, &child_b, [&] { run(&child_b, &child_a, info, out); });
                }
                if (!overlap(b.min, b.max, a.min, a.max)) drop();
            });
        }
        if (middle_ && !overlap(a.min, a.max, min, max)) {
            middle_ = false;
            drop();
        }
    }

private:
    // The second ball against the first, as the middle layer makes it with itself: at the second
    // body's pose. Its manifold has the second body first.
    void make_inner(const btCollisionObjectWrapper* child_a, const btCollisionObjectWrapper* body1) {
        btCollisionObjectWrapper child_b(body1, offset_ball(body1->getCollisionShape()),
                                         body1->getCollisionObject(), body1->getWorldTransform(),
                                         -1, 0);
        make(&child_b, child_a);
    }

    bool middle_ = true;  // the middle layer is made with the pair
};

// The pool's blocks are sized for Bullet's own algorithms.
static_assert(sizeof(BallBoxAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));
static_assert(sizeof(BallBallAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

}  // namespace

btCollisionAlgorithm* OffsetBallPairs::BallBox::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!offset_ball((m_swapped ? body1 : body0)->getCollisionShape()))
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BallBoxAlgorithm));
    return new (mem) BallBoxAlgorithm(ci, body0, body1, m_swapped);
}

btCollisionAlgorithm* OffsetBallPairs::BallBall::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!offset_ball(body0->getCollisionShape()) || !offset_ball(body1->getCollisionShape()))
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BallBallAlgorithm));
    return new (mem) BallBallAlgorithm(ci, body0, body1);
}

OffsetBallPairs::OffsetBallPairs(btCollisionConfiguration& config) {
    ball_box_.fallback =
        config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    box_ball_.fallback =
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    box_ball_.m_swapped = true;
    ball_ball_.fallback =
        config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
}

void OffsetBallPairs::register_with(btCollisionDispatcher& dispatcher) {
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &ball_box_);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &box_ball_);
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                           &ball_ball_);
}

}  // namespace nl::bullet
