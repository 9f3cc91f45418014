// Bullet behind the physics interface. Bullet finds contacts, solves them and moves the bodies;
// the velocity update (forces, gravity, drag) happens here, before each step, so that drag
// follows the documented model exactly and gravity can be switched per body.
//
// Contents
//   Conversions   between the game's vectors and Bullet's
//   Queries       ray casts and what they hit
//   The world     BulletWorld: building bodies from components, the velocity update before a
//                 step, poses in and out, trigger contacts
//   Rigidbody     velocity, forces and torques; joining and leaving the world
//   Collider      box, sphere and capsule shapes; joining and leaving the world
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/bullet/offset_ball.h"

namespace nl {

namespace {

btVector3 to_bt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 to_vec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
btQuaternion to_bt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat to_quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

void set_material(btCollisionObject& o, const Collider& c) {
    o.setFriction(std::max(c.friction, 0.0f));
    o.setRestitution(std::clamp(c.restitution, 0.0f, 1.0f));
}

// Bullet reads a mass of 0 as "static".
constexpr float kMinMass = 1e-6f;
// Keeps the far end of a very long ray within what Bullet's float bounds handle well.
constexpr float kMaxRayLength = 1e6f;
// Triggers sit in a group that nothing pairs with: the solver never sees them and rays pass
// through. Their overlaps are asked for after each step instead.
constexpr int kTriggerGroup = 1 << 6;
constexpr int kSolverIterations = 5;

// Set in a body's second user slot when its shape is an offset ball (a jellyfish's), so that the
// passes over every body tell them at once.
constexpr int kOffsetBallMark = 1;
void mark_offset_ball(btCollisionObject& o) {
    if (bullet::offset_ball(o.getCollisionShape())) o.setUserIndex2(kOffsetBallMark);
}

// Bullet's world with two of its per-step passes trimmed to what this game's bodies use; what
// they leave out would not change anything. Bullet looks ahead of every body for a sweep each
// step, though it sweeps only a convex body set to (a jellyfish is a compound: its collider
// sits off its centre of mass), and damps every body by a power of its damping, which is 0 on
// all of ours (drag is our own velocity update): a factor of exactly 1.
class TrimmedDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Each moving body's bounds, as Bullet refreshes them each step (at its pose and at its
    // predicted one, widened by the contact threshold, in the world's order); an offset ball's
    // without the calls through its shape.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            if (o->getUserIndex2() != kOffsetBallMark) {
                updateSingleAabb(o);
                continue;
            }
            const auto& shape = *static_cast<const btCompoundShape*>(o->getCollisionShape());
            const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
            btVector3 min, max;
            bullet::offset_ball_bounds(shape, o->getWorldTransform(), min, max);
            min -= reach;
            max += reach;
            if (getDispatchInfo().m_useContinuous &&
                o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                !o->isStaticOrKinematicObject()) {
                btVector3 ahead_min, ahead_max;
                bullet::offset_ball_bounds(shape, o->getInterpolationWorldTransform(), ahead_min,
                                           ahead_max);
                min.setMin(ahead_min - reach);
                max.setMax(ahead_max + reach);
            }
            if (o->isStaticObject() || (max - min).length2() < btScalar(1e12)) {
                m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), min, max, m_dispatcher1);
            } else {
                updateSingleAabb(o);  // gone astray: Bullet's own handling
            }
        }
    }

protected:
    void predictUnconstraintMotion(btScalar dt) override {
        predicted_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            // Our bodies are built without Bullet's additional damping.
            if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0)
                body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
            predicted_.push_back(Predicted{body, body->getWorldTransform(),
                                           body->getLinearVelocity(), body->getAngularVelocity()});
        }
    }

    // A body the solver left as it was (nothing it touches this step) moves as it was predicted
    // to before the contacts were solved: the same pose and velocities give the same step. Only
    // the others are worked out again, by Bullet's own routine. A body that may be swept goes
    // that way too.
    void integrateTransforms(btScalar dt) override {
        if (getApplySpeculativeContactRestitution()) {
            btDiscreteDynamicsWorld::integrateTransforms(dt);
            return;
        }
        again_.clear();
        std::size_t next = 0;  // predicted_ is in world order, a subset of the bodies
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            const Predicted* p = next < predicted_.size() && predicted_[next].body == body
                                     ? &predicted_[next++]
                                     : nullptr;
            if (p && body->isActive() && !sweepable(*body) && p->unchanged(*body)) {
                body->setHitFraction(1.0f);
                const btTransform step = body->getInterpolationWorldTransform();
                body->proceedToTransform(step);
            } else {
                again_.push_back(body);
            }
        }
        predicted_.clear();
        if (!again_.empty())
            integrateTransformsInternal(again_.data(), static_cast<int>(again_.size()), dt);
    }

    void createPredictiveContacts(btScalar dt) override {
        releasePredictiveContacts();
        swept_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (sweepable(*body)) {
                swept_.push_back(body);
            } else {
                body->setHitFraction(1.0f);
            }
        }
        if (!swept_.empty())
            createPredictiveContactsInternal(swept_.data(), static_cast<int>(swept_.size()), dt);
    }

private:
    // What a body's predicted step was taken from.
    struct Predicted {
        btRigidBody* body;
        btTransform pose;
        btVector3 velocity, spin;
        bool unchanged(const btRigidBody& b) const {
            const btTransform& now = b.getWorldTransform();
            return same_bits(pose.getOrigin(), now.getOrigin()) &&
                   same_bits(pose.getBasis()[0], now.getBasis()[0]) &&
                   same_bits(pose.getBasis()[1], now.getBasis()[1]) &&
                   same_bits(pose.getBasis()[2], now.getBasis()[2]) &&
                   same_bits(velocity, b.getLinearVelocity()) &&
                   same_bits(spin, b.getAngularVelocity());
        }
    };
    // Equal to the bit (a -0 is not a 0 here), the fourth, unused lane aside.
    static bool same_bits(const btVector3& a, const btVector3& b) {
        return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
    }
    bool sweepable(const btRigidBody& body) const {
        return getDispatchInfo().m_useContinuous && body.getCcdSquareMotionThreshold() != 0 &&
               body.getCollisionShape()->isConvex();
    }

    std::vector<btRigidBody*> swept_;  // this step's bodies that may be swept, in world order
    std::vector<Predicted> predicted_;  // this step's predictions, in world order
    std::vector<btRigidBody*> again_;   // this step's bodies integrated anew
};

// Bullet's solver, handed only the bodies that touch something this step. It would take every
// awake body, and a body no contact pushes comes out of it as it went in: velocities plus the
// impulse of its forces, which are ours and reach it as velocities (none here), and its pose.
// The bodies keep their order, so the contacts are solved exactly as among all of them.
class TouchingBodiesSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int count, btPersistentManifold** manifolds,
                        int manifold_count, btTypedConstraint** constraints, int constraint_count,
                        const btContactSolverInfo& info, btIDebugDraw* draw,
                        btDispatcher* dispatcher) override {
        if (constraint_count > 0)
            return btSequentialImpulseConstraintSolver::solveGroup(
                bodies, count, manifolds, manifold_count, constraints, constraint_count, info, draw,
                dispatcher);
        touching_.clear();
        for (int i = 0; i < manifold_count; ++i) {
            if (manifolds[i]->getNumContacts() == 0) continue;
            touching_.push_back(manifolds[i]->getBody0());
            touching_.push_back(manifolds[i]->getBody1());
        }
        std::sort(touching_.begin(), touching_.end());
        kept_.clear();
        for (int i = 0; i < count; ++i)
            if (pushed(bodies[i])) kept_.push_back(bodies[i]);
        if (kept_.empty()) return 0;
        return btSequentialImpulseConstraintSolver::solveGroup(
            kept_.data(), static_cast<int>(kept_.size()), manifolds, manifold_count, constraints,
            constraint_count, info, draw, dispatcher);
    }

private:
    bool pushed(const btCollisionObject* body) const {
        return std::binary_search(touching_.begin(), touching_.end(), body);
    }
    std::vector<const btCollisionObject*> touching_;  // this step's, sorted
    std::vector<btCollisionObject*> kept_;
};

}  // namespace

class BulletWorld;
struct BulletEntry;

struct Rigidbody::Impl {
    BulletWorld* world = nullptr;  // set while this body is registered with a world
    BulletEntry* entry = nullptr;  // its entry there, while built
    btRigidBody* rigid = nullptr;
    // Motion while there is no Bullet body: before the object wakes, or with no world.
    Vec3 velocity{0.0f};
    Vec3 angular_velocity{0.0f};
    // Accumulated for the next step.
    Vec3 force{0.0f};
    Vec3 torque{0.0f};
};

struct Collider::Impl {
    BulletWorld* world = nullptr;
};

// One object's presence in the world: its Rigidbody and its Collider as one Bullet object.
struct BulletEntry {
    std::uint64_t id = 0;  // new on every build, so a rebuilt object's contacts start afresh
    Object* object = nullptr;
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // The collider's own shape when it sits off the body's origin: `shape` holds it moved.
    std::unique_ptr<btCollisionShape> child;
    std::unique_ptr<btCollisionObject> bt;
    btRigidBody* rigid = nullptr;  // `bt` when there is a Rigidbody
    Vec3 offset{0.0f};             // the Bullet object's origin in the object's frame, scaled
    Vec3 shape_offset{0.0f};       // the collider's centre from that origin
    // The pose last exchanged with the Transform; a difference means game code moved it.
    Vec3 last_position{0.0f};
    Quat last_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t exchanged_at = 0;  // Transform::mark() then: unchanged since, it is the same
    bool trigger = false;
    bool kinematic = false;
    float mass = 0.0f;

    bool dynamic() const { return rigid && !kinematic; }
};

class BulletWorld final : public PhysicsWorld {
public:
    explicit BulletWorld(Engine& engine);
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void step(float dt) override;
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float max_distance) const override;

    void attach(Rigidbody& rb);
    void detach(Rigidbody& rb);
    void attach(Collider& c);
    void detach(Collider& c);

private:
    struct Contact {
        std::uint64_t a, b;  // entry ids, a < b
        auto operator<=>(const Contact&) const = default;
    };
    struct TriggerQuery;
    struct RayQuery;

    BulletEntry* entry_of(const Object& o) const;
    BulletEntry* entry_by_id(std::uint64_t id) const;
    BulletEntry& entry_for(Object& o);
    void build(BulletEntry& e);
    void tear_down(BulletEntry& e);
    void rebuild_or_drop(BulletEntry& e);
    btVector3 local_inertia(const BulletEntry& e, btScalar mass) const;
    void adopt();
    void prepare();
    void push_pose(BulletEntry& e);
    void integrate(BulletEntry& e, float dt);
    void pull_pose(BulletEntry& e);
    static void limit_spin(BulletEntry& e);
    void report_triggers();

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    // A ball against a box, the commonest pair here (every jellyfish against the glass and the
    // push zones): solved directly instead of by Bullet's general convex algorithm, which its
    // default set-up uses for it. They outlive the dispatcher that points at them.
    btSphereBoxCollisionAlgorithm::CreateFunc sphere_box_;
    btSphereBoxCollisionAlgorithm::CreateFunc box_sphere_;
    // A jellyfish's ball, set off its centre of mass, against the glass and another jellyfish.
    bullet::OffsetBallPairs offset_balls_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<TouchingBodiesSolver> solver_;
    std::unique_ptr<TrimmedDynamicsWorld> world_;
    std::vector<std::unique_ptr<BulletEntry>> entries_;  // in the order they were made
    std::vector<Contact> contacts_;                      // overlapping now, sorted
    std::uint64_t next_id_ = 1;
    bool adopted_ = false;
};

// ---------------------------------------------------------------------------------------------
// Queries

struct BulletWorld::TriggerQuery : btCollisionWorld::ContactResultCallback {
    TriggerQuery(const BulletEntry& s, std::vector<Contact>& o) : self(s), out(o) {}
    const BulletEntry& self;
    std::vector<Contact>& out;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* other = static_cast<const BulletEntry*>(co->getUserPointer());
        if (!other || other == &self || other->object->destroying()) return false;
        // Two triggers only meet when one of them moves as a body.
        return !other->trigger || self.rigid || other->rigid;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports near misses within its contact margin.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* o = w0->getCollisionObject() == self.bt.get()
                                         ? w1->getCollisionObject()
                                         : w0->getCollisionObject();
        const auto* other = static_cast<const BulletEntry*>(o->getUserPointer());
        out.push_back(Contact{std::min(self.id, other->id), std::max(self.id, other->id)});
        return 0;
    }
};

struct BulletWorld::RayQuery : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // The filter groups already keep triggers out; objects on their way out go too.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* e = static_cast<const BulletEntry*>(co->getUserPointer());
        return e && !e->trigger && !e->object->destroying();
    }
};

// ---------------------------------------------------------------------------------------------
// The world

namespace {
// A tank holds tens of bodies, not thousands: Bullet's default pools (4096 contact manifolds and
// as many pair algorithms, 4.4 MB written at once) are cut to ten times what a busy tank uses
// (eight jellyfish for ten minutes: 5 manifolds, 17 overlapping pairs). Past that Bullet takes
// each one from the heap as it goes.
btDefaultCollisionConstructionInfo tank_sized_pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

BulletWorld::BulletWorld(Engine& engine)
    : engine_(engine),
      config_(std::make_unique<btDefaultCollisionConfiguration>(tank_sized_pools())),
      offset_balls_(*config_),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<TouchingBodiesSolver>()),
      world_(std::make_unique<TrimmedDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                 config_.get())) {
    box_sphere_.m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                             &sphere_box_);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                             &box_sphere_);
    // And for the triggers' overlap queries.
    dispatcher_->registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                 &sphere_box_);
    dispatcher_->registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                 &box_sphere_);
    offset_balls_.register_with(*dispatcher_);
    // Only moving bodies have their bounds refreshed each step; a wall or a zone moved by game
    // code has its own refreshed there and then (push_pose).
    world_->setForceUpdateAllAabbs(false);
    // Gravity is part of our own velocity update.
    world_->setGravity(btVector3(0, 0, 0));
    // Bodies pressed into one another are eased apart by moving them, never by speeding them
    // up: Bullet's default turns shallow overlaps into a push that outlasts the contact, a
    // small bounce where none was asked for and a shudder on a body that keeps pressing.
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    // Few bodies touch at once here (a bell at the glass, two bells meeting): five passes of the
    // solver settle them as Bullet's default ten do, every tank-life figure within its aim.
    world_->getSolverInfo().m_numIterations = kSolverIterations;
}

BulletWorld::~BulletWorld() {
    for (auto& up : entries_) {
        BulletEntry& e = *up;
        tear_down(e);
        if (e.body) e.body->impl()->world = nullptr;
        if (e.collider) e.collider->impl()->world = nullptr;
    }
    entries_.clear();
    if (engine_.physics() == this) engine_.set_physics(nullptr);
}

BulletEntry* BulletWorld::entry_of(const Object& o) const {
    for (const auto& e : entries_)
        if (e->object == &o) return e.get();
    return nullptr;
}

BulletEntry* BulletWorld::entry_by_id(std::uint64_t id) const {
    for (const auto& e : entries_)
        if (e->bt && e->id == id) return e.get();
    return nullptr;
}

BulletEntry& BulletWorld::entry_for(Object& o) {
    if (BulletEntry* e = entry_of(o)) return *e;
    auto e = std::make_unique<BulletEntry>();
    e->object = &o;
    entries_.push_back(std::move(e));
    return *entries_.back();
}

btVector3 BulletWorld::local_inertia(const BulletEntry& e, btScalar mass) const {
    if (!e.collider) {
        // No shape to take it from: that of a ball of radius 0.5.
        const btScalar i = btScalar(0.1) * mass;
        return btVector3(i, i, i);
    }
    btVector3 inertia(0, 0, 0);
    (e.child ? e.child : e.shape)->calculateLocalInertia(mass, inertia);
    // Moved off the centre of mass: the parallel axes (exact for an offset along one axis).
    const Vec3 d = e.shape_offset;
    const float d2 = glm::dot(d, d);
    return inertia + btScalar(mass) * btVector3(d2 - d.x * d.x, d2 - d.y * d.y, d2 - d.z * d.z);
}

void BulletWorld::build(BulletEntry& e) {
    e.id = next_id_++;
    const Transform& t = e.object->transform();
    const Vec3 scale = t.lossy_scale();
    const Vec3 size = glm::abs(scale);
    const Collider* c = e.collider;
    float inner = 0.0f;  // radius of a ball inside the shape, for sweeping fast bodies
    if (!c) {
        e.shape = std::make_unique<btEmptyShape>();
    } else if (c->shape == Collider::Shape::sphere) {
        const float r = std::abs(c->radius) * std::max({size.x, size.y, size.z});
        e.shape = std::make_unique<btSphereShape>(r);
        inner = r;
    } else if (c->shape == Collider::Shape::capsule) {
        const float r = std::abs(c->radius) * std::max(size.x, size.z);
        const float h = std::abs(c->half_height) * size.y;
        e.shape = std::make_unique<btCapsuleShape>(r, 2.0f * h);
        inner = r;
    } else {
        const Vec3 h = glm::abs(c->half_extents) * size;
        auto box = std::make_unique<btBoxShape>(to_bt(h));
        inner = std::min({h.x, h.y, h.z});
        // Bullet's margin lies inside the box; a thin box needs a thinner one.
        box->setMargin(std::min(box->getMargin(), 0.5f * inner));
        e.shape = std::move(box);
    }
    e.trigger = c && c->trigger;
    const Vec3 centre = c ? c->center * scale : Vec3(0.0f);
    e.offset = e.body && e.body->center_of_mass ? *e.body->center_of_mass * scale : centre;
    e.shape_offset = centre - e.offset;
    e.child.reset();
    if (c && e.shape_offset != Vec3(0.0f)) {
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(e.shape_offset)),
                                e.shape.get());
        e.child = std::move(e.shape);
        e.shape = std::move(compound);
    }
    e.last_position = t.position();
    e.last_rotation = t.rotation();
    e.exchanged_at = Transform::mark();
    const btTransform pose(to_bt(e.last_rotation),
                           to_bt(e.last_position + e.last_rotation * e.offset));

    if (e.body) {
        Rigidbody& rb = *e.body;
        Rigidbody::Impl& im = *rb.impl();
        e.kinematic = rb.kinematic;
        e.mass = rb.mass;
        const btScalar mass = e.kinematic ? btScalar(0) : std::max(rb.mass, kMinMass);
        const btVector3 inertia = e.kinematic ? btVector3(0, 0, 0) : local_inertia(e, mass);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        auto body = std::make_unique<btRigidBody>(info);
        // No gyroscopic term: a free spin keeps its axis, as game code expects.
        body->setFlags(BT_DISABLE_WORLD_GRAVITY);
        int flags = body->getCollisionFlags();
        if (e.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        // Velocities set by game code must always act.
        body->setActivationState(DISABLE_DEACTIVATION);
        if (!e.kinematic) {
            body->setLinearVelocity(to_bt(im.velocity));
            body->setAngularVelocity(to_bt(im.angular_velocity));
            if (!e.trigger && inner > 0.0f) {
                // Sweeps a fast body so that it cannot pass through a wall in one step.
                body->setCcdMotionThreshold(0.5f * inner);
                body->setCcdSweptSphereRadius(0.8f * inner);
            }
        }
        e.rigid = body.get();
        e.bt = std::move(body);
        e.bt->setUserPointer(&e);
        mark_offset_ball(*e.bt);
        if (c) set_material(*e.bt, *c);
        int group = btBroadphaseProxy::DefaultFilter;
        int mask = btBroadphaseProxy::AllFilter;
        if (e.trigger) {
            group = kTriggerGroup;
            mask = 0;
        } else if (e.kinematic) {
            group = btBroadphaseProxy::StaticFilter;
            mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        }
        world_->addRigidBody(e.rigid, group, mask);
        im.entry = &e;
        im.rigid = e.rigid;
    } else {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape.get());
        obj->setWorldTransform(pose);
        int flags = obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        // Never moved by the world, so its bounds need no refreshing each step.
        obj->setActivationState(ISLAND_SLEEPING);
        obj->setUserPointer(&e);
        mark_offset_ball(*obj);
        if (c) set_material(*obj, *c);
        e.kinematic = false;
        e.rigid = nullptr;
        e.bt = std::move(obj);
        if (e.trigger) {
            world_->addCollisionObject(e.bt.get(), kTriggerGroup, 0);
        } else {
            world_->addCollisionObject(
                e.bt.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        // Bounds with the margin in which contacts are found before they touch, as a refresh
        // would give them.
        world_->updateSingleAabb(e.bt.get());
    }
}

void BulletWorld::tear_down(BulletEntry& e) {
    if (!e.bt) return;
    if (e.body) {
        Rigidbody::Impl& im = *e.body->impl();
        if (e.dynamic()) {
            im.velocity = to_vec(e.rigid->getLinearVelocity());
            im.angular_velocity = to_vec(e.rigid->getAngularVelocity());
        }
        im.entry = nullptr;
        im.rigid = nullptr;
    }
    world_->removeCollisionObject(e.bt.get());
    e.bt.reset();
    e.shape.reset();
    e.child.reset();
    e.rigid = nullptr;
}

void BulletWorld::rebuild_or_drop(BulletEntry& e) {
    // An object going away drops its components one by one; build nothing in between.
    const bool live = e.object->active_in_hierarchy() && !e.object->destroying();
    if ((e.body || e.collider) && live) {
        build(e);
        return;
    }
    if (e.body || e.collider) return;  // the other component leaves next
    std::erase_if(entries_, [&](const auto& up) { return up.get() == &e; });
}

void BulletWorld::attach(Rigidbody& rb) {
    BulletEntry& e = entry_for(rb.object());
    if (e.body) return;  // one body per object
    rb.impl()->world = this;
    tear_down(e);
    e.body = &rb;
    build(e);
}

void BulletWorld::detach(Rigidbody& rb) {
    rb.impl()->world = nullptr;
    BulletEntry* e = entry_of(rb.object());
    if (!e || e->body != &rb) return;
    tear_down(*e);
    e->body = nullptr;
    rebuild_or_drop(*e);
}

void BulletWorld::attach(Collider& c) {
    BulletEntry& e = entry_for(c.object());
    if (e.collider) return;  // the first collider of an object is its shape
    c.impl()->world = this;
    tear_down(e);
    e.collider = &c;
    build(e);
}

void BulletWorld::detach(Collider& c) {
    c.impl()->world = nullptr;
    BulletEntry* e = entry_of(c.object());
    if (!e || e->collider != &c) return;
    tear_down(*e);
    e->collider = nullptr;
    rebuild_or_drop(*e);
}

void BulletWorld::adopt() {
    // Components that woke before this world was plugged into the engine.
    if (adopted_) return;
    adopted_ = true;
    auto live = [](const Component& k) {
        return k.created() && k.object().active_in_hierarchy() && !k.object().destroying();
    };
    for (Rigidbody* rb : engine_.all_components<Rigidbody>())
        if (live(*rb) && !rb->impl()->world) attach(*rb);
    for (Collider* c : engine_.all_components<Collider>())
        if (live(*c) && c->impl() && !c->impl()->world) attach(*c);
}

void BulletWorld::push_pose(BulletEntry& e) {
    const Transform& t = e.object->transform();
    // Most objects (the glass, the floor) are not moved between steps.
    if (t.unchanged_since(e.exchanged_at)) return;
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    e.exchanged_at = Transform::mark();
    if (p == e.last_position && q == e.last_rotation) return;
    e.last_position = p;
    e.last_rotation = q;
    const btTransform pose(to_bt(q), to_bt(p + q * e.offset));
    if (e.dynamic()) {
        e.rigid->setCenterOfMassTransform(pose);
    } else {
        // A kinematic body takes its velocity from how far it was moved.
        e.bt->setWorldTransform(pose);
    }
    world_->updateSingleAabb(e.bt.get());
}

void BulletWorld::prepare() {
    adopt();
    for (auto& e : entries_)
        if (e->bt) push_pose(*e);
}

void BulletWorld::integrate(BulletEntry& e, float dt) {
    Rigidbody& rb = *e.body;
    Rigidbody::Impl& im = *rb.impl();
    if (rb.kinematic != e.kinematic) {
        tear_down(e);
        build(e);
    }
    if (e.dynamic()) {
        if (rb.mass != e.mass) {
            const btScalar mass = std::max(rb.mass, kMinMass);
            e.rigid->setMassProps(mass, local_inertia(e, mass));
            e.rigid->updateInertiaTensor();
            e.mass = rb.mass;
        }
        btRigidBody& b = *e.rigid;
        Vec3 accel = im.force * static_cast<float>(b.getInvMass());
        if (rb.use_gravity) accel += gravity;
        const Vec3 v =
            (to_vec(b.getLinearVelocity()) + accel * dt) / (1.0f + std::max(rb.drag, 0.0f) * dt);
        const btVector3 w =
            (b.getAngularVelocity() + b.getInvInertiaTensorWorld() * to_bt(im.torque) * dt) /
            (1.0f + std::max(rb.angular_drag, 0.0f) * dt);
        b.setLinearVelocity(to_bt(v));
        b.setAngularVelocity(w);
        limit_spin(e);
    }
    im.force = Vec3(0.0f);
    im.torque = Vec3(0.0f);
}

void BulletWorld::limit_spin(BulletEntry& e) {
    const float most = e.body->max_angular_speed;
    if (!(most > 0.0f)) return;
    const btVector3 w = e.rigid->getAngularVelocity();
    // Within the limit for sure without the root: squares of floats are exact in double, and the
    // rounded root of a square no larger than most's is no larger than most.
    const btScalar square = w.length2();
    if (static_cast<double>(square) <= static_cast<double>(most) * most) return;
    const btScalar speed = btSqrt(square);
    if (speed > most) e.rigid->setAngularVelocity(w * (most / speed));
}

void BulletWorld::pull_pose(BulletEntry& e) {
    Transform& t = e.object->transform();
    const btTransform& pose = e.rigid->getWorldTransform();
    const Quat q = normalize_quat(to_quat(pose.getRotation()));
    t.set_rotation(q);
    t.set_position(to_vec(pose.getOrigin()) - q * e.offset);
    // Read back, so that rounding through a parent is not taken for a move by game code.
    e.last_position = t.position();
    e.last_rotation = t.rotation();
    e.exchanged_at = Transform::mark();
}

void BulletWorld::report_triggers() {
    const auto live_trigger = [](const std::unique_ptr<BulletEntry>& e) {
        return e->bt && e->trigger && !e->object->destroying();
    };
    std::vector<Contact> now;
    // Most steps have no trigger in the world (the push zones show for a moment after a press).
    if (std::any_of(entries_.begin(), entries_.end(), live_trigger)) {
        // Bullet found its contacts at the poses before the move; triggers look at the new ones.
        world_->updateAabbs();
        for (auto& e : entries_) {
            if (!live_trigger(e)) continue;
            TriggerQuery q(*e, now);
            world_->contactTest(e->bt.get(), q);
        }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<Contact> fresh;
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(fresh));
    contacts_ = std::move(now);
    // Handlers may hide, destroy or make objects: look both up again before each call.
    for (const Contact& c : fresh) {
        for (int turn = 0; turn < 2; ++turn) {
            BulletEntry* a = entry_by_id(c.a);
            BulletEntry* b = entry_by_id(c.b);
            if (!a || !b) break;
            if (turn == 0) {
                engine_.dispatch_trigger_enter(*a->object, *b->object);
            } else {
                engine_.dispatch_trigger_enter(*b->object, *a->object);
            }
        }
    }
}

void BulletWorld::step(float dt) {
    if (!(dt > 0.0f)) return;
    prepare();
    for (auto& e : entries_)
        if (e->bt && e->body) integrate(*e, dt);
    // One internal step of exactly dt: the game's fixed step is the physics step.
    world_->stepSimulation(dt, 0);
    for (auto& e : entries_)
        if (e->bt && e->dynamic()) {
            limit_spin(*e);
            pull_pose(*e);
        }
    report_triggers();
}

std::optional<RayHit> BulletWorld::raycast(Vec3 origin, Vec3 direction, float max_distance) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(max_distance > 0.0f)) return std::nullopt;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return std::nullopt;
    // Bullet's copy of the poses follows the Transforms; bringing it up to date between steps
    // changes nothing anyone can see.
    const_cast<BulletWorld*>(this)->prepare();
    const float reach = std::min(max_distance, kMaxRayLength);
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + direction / length * reach);
    RayQuery q(from, to);
    world_->rayTest(from, to, q);
    if (!q.hasHit()) return std::nullopt;
    const auto* e = static_cast<const BulletEntry*>(q.m_collisionObject->getUserPointer());
    RayHit hit;
    hit.point = to_vec(q.m_hitPointWorld);
    const Vec3 n = to_vec(q.m_hitNormalWorld);
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
    hit.distance = q.m_closestHitFraction * reach;
    hit.object = e->object;
    return hit;
}

std::unique_ptr<PhysicsWorld> PhysicsWorld::create(Engine& engine) {
    return std::make_unique<BulletWorld>(engine);
}

PhysicsWorld* physics_world(Engine& engine) {
    return dynamic_cast<PhysicsWorld*>(engine.physics());
}

namespace {
BulletWorld* bullet_world(Engine& engine) {
    return dynamic_cast<BulletWorld*>(physics_world(engine));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Rigidbody

Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>()) {}

Rigidbody::~Rigidbody() {
    if (impl_->world) impl_->world->detach(*this);
}

Vec3 Rigidbody::velocity() const {
    return impl_->rigid ? to_vec(impl_->rigid->getLinearVelocity()) : impl_->velocity;
}

void Rigidbody::set_velocity(Vec3 v) {
    if (impl_->rigid) {
        impl_->rigid->setLinearVelocity(to_bt(v));
    } else {
        impl_->velocity = v;
    }
}

Vec3 Rigidbody::angular_velocity() const {
    return impl_->rigid ? to_vec(impl_->rigid->getAngularVelocity()) : impl_->angular_velocity;
}

void Rigidbody::set_angular_velocity(Vec3 w) {
    if (impl_->rigid) {
        impl_->rigid->setAngularVelocity(to_bt(w));
    } else {
        impl_->angular_velocity = w;
    }
}

void Rigidbody::add_velocity_change(Vec3 dv) {
    set_velocity(velocity() + dv);
}

void Rigidbody::add_torque(Vec3 torque) {
    impl_->torque += torque;
}

void Rigidbody::add_force(Vec3 force) {
    impl_->force += force;
}

Vec3 Rigidbody::point_velocity(Vec3 world_point) const {
    const Transform& t = transform();
    const Vec3 offset = impl_->entry ? impl_->entry->offset : Vec3(0.0f);
    const Vec3 centre = t.position() + t.rotation() * offset;
    return velocity() + glm::cross(angular_velocity(), world_point - centre);
}

void Rigidbody::on_create() {}

void Rigidbody::on_enable() {
    if (BulletWorld* w = bullet_world(engine())) w->attach(*this);
}

void Rigidbody::on_disable() {
    if (impl_->world) impl_->world->detach(*this);
    // Shown again, a body starts at rest.
    impl_->velocity = impl_->angular_velocity = impl_->force = impl_->torque = Vec3(0.0f);
}

void Rigidbody::on_destroy() {
    if (impl_->world) impl_->world->detach(*this);
}

// ---------------------------------------------------------------------------------------------
// Collider

Collider::Collider(const Collider& o)
    : Component(),
      shape(o.shape),
      half_extents(o.half_extents),
      radius(o.radius),
      half_height(o.half_height),
      center(o.center),
      trigger(o.trigger),
      friction(o.friction),
      restitution(o.restitution) {}

Collider& Collider::with_material(float f, float r) {
    friction = f;
    restitution = r;
    return *this;
}

Collider::~Collider() {
    if (impl_ && impl_->world) impl_->world->detach(*this);
}

Collider Collider::box(Vec3 half_extents, bool trigger) {
    Collider c;
    c.shape = Shape::box;
    c.half_extents = half_extents;
    c.trigger = trigger;
    return c;
}

Collider Collider::sphere(float radius, bool trigger) {
    Collider c;
    c.shape = Shape::sphere;
    c.radius = radius;
    c.trigger = trigger;
    return c;
}

Collider Collider::capsule(float radius, float half_height, bool trigger) {
    Collider c;
    c.shape = Shape::capsule;
    c.radius = radius;
    c.half_height = half_height;
    c.trigger = trigger;
    return c;
}

void Collider::on_create() {}

void Collider::on_enable() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    if (BulletWorld* w = bullet_world(engine())) w->attach(*this);
}

void Collider::on_disable() {
    if (impl_ && impl_->world) impl_->world->detach(*this);
}

void Collider::on_destroy() {
    if (impl_ && impl_->world) impl_->world->detach(*this);
}

}  // namespace nl
