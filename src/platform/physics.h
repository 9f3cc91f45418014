// Rigid-body physics: bodies with velocity, velocity changes, torque, drag and point velocity;
// colliders, trigger volumes that report entering contacts, and ray casts. The object's
// Transform is the truth between steps: a position set by game code moves the body, and each
// step writes the body's new pose back.
//
// Drag model: every fixed step, linear velocity is multiplied by 1 / (1 + drag * dt) and angular
// velocity by 1 / (1 + angular_drag * dt); a drag of 0 keeps the velocity. Each step first adds
// gravity (when used), forces and torques, then applies drag, then moves the bodies.
//
// A Rigidbody takes the first Collider of its own object as its shape; the collider's settings
// and the object's scale are read when it wakes. A body turns about its centre of mass, which is
// the collider's centre unless the body says otherwise; a collider ahead of the centre of mass
// is turned by what it meets, as a ball on a stick would be. A Collider without a Rigidbody is a static
// wall or, as a trigger, a volume; both follow their Transform. A trigger reports each new
// overlap once, to both objects, with any non-trigger collider and with another trigger when
// one of the two has a Rigidbody.
// An object that stops being active leaves the world (its body comes back at rest), so being
// shown again over something makes a new contact. Bodies never sleep.
#pragma once

#include <memory>
#include <optional>

#include "platform/engine.h"

namespace nl {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool kinematic = false;  // moved only by its Transform; pushes others, feels nothing
    // In the object's own frame (scaled with it); none: the collider's centre. The inertia is
    // the collider's about this point.
    std::optional<Vec3> center_of_mass;
    // The fastest the body may spin, radians a second; 0: no limit.
    float max_angular_speed = 0.0f;

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    // Adds to the velocity at once, whatever the mass.
    void add_velocity_change(Vec3 dv);
    // A torque in force mode: acts over the next fixed step through the inertia tensor.
    void add_torque(Vec3 torque);
    void add_force(Vec3 force);
    // Velocity of the body at a world point, spin included.
    Vec3 point_velocity(Vec3 world_point) const;

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

class Collider : public Component {
public:
    enum class Shape { box, sphere, capsule };
    Collider() = default;
    static Collider box(Vec3 half_extents, bool trigger = false);
    static Collider sphere(float radius, bool trigger = false);
    static Collider capsule(float radius, float half_height, bool trigger = false);

    Shape shape = Shape::box;
    Vec3 half_extents{0.5f};
    float radius = 0.5f;
    float half_height = 0.5f;  // capsule: the straight part along local y
    Vec3 center{0.0f};
    bool trigger = false;
    // The material. Two colliders in contact slide on the product of their frictions and bounce
    // with the product of their restitutions.
    float friction = 0.5f;
    float restitution = 0.0f;

    Collider(const Collider& o);  // copies the settings, for the factory functions above
    Collider& with_material(float friction, float restitution);
    ~Collider() override;
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

struct RayHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Object* object = nullptr;
};

// The physics world of one engine; made by the app and plugged in with Engine::set_physics.
// It must not outlive the engine; destroyed first, it unplugs itself. Bodies made before it was
// plugged in join it at its first step.
class PhysicsWorld : public PhysicsSystem {
public:
    static std::unique_ptr<PhysicsWorld> create(Engine& engine);
    ~PhysicsWorld() override = default;

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    // The nearest non-trigger collider along the ray within `max_distance`.
    virtual std::optional<RayHit> raycast(Vec3 origin, Vec3 direction,
                                          float max_distance) const = 0;
};

// The world an engine runs, or nullptr when it has none.
PhysicsWorld* physics_world(Engine& engine);

}  // namespace nl
