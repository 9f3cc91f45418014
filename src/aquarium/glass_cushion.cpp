#include "aquarium/glass_cushion.h"

#include <algorithm>

#include "aquarium/haichi.h"
#include "aquarium/k_ai1.h"
#include "platform/effects.h"
#include "platform/physics.h"

namespace nl {

void glass_cushion::on_start() {
    rb_ = object().get<Rigidbody>();
    bell_ = k_ai1::bell_radius(object());
    const haichi* h = engine().find_component<haichi>("Main Camera");
    if (!h || !h->water) return;
    water_ = Box{h->water->low, h->water->high};
    // Its threads keep to the same water, a hair inside the glass.
    if (Model* m = object().get<Model>())
        m->inside = Model::Box{water_->low + Vec3(kThreadGap), water_->high - Vec3(kThreadGap)};
}

void glass_cushion::on_physics_step() {
    if (!water_ || !rb_ || rb_->kinematic || bell_ <= 0.0f) return;
    const Transform& t = transform();
    const Vec3 at = t.position();
    Vec3 push(0.0f);
    for (int a = 0; a < 3; ++a) {
        const float off_low = at[a] - bell_ - water_->low[a];
        const float off_high = water_->high[a] - at[a] - bell_;
        // Both past the reach: both pushes are 0 (a quotient of x >= y by y is at least 1).
        if (off_low >= kReach && off_high >= kReach) continue;
        push[a] += std::clamp(1.0f - off_low / kReach, 0.0f, 1.0f) -
                   std::clamp(1.0f - off_high / kReach, 0.0f, 1.0f);
    }
    if (push == Vec3(0.0f)) return;
    // On the bell: the body turns about its centre of mass, behind the bell.
    const Vec3 force = push * (kPush * rb_->mass);
    const Vec3 pivot = rb_->center_of_mass ? t.transform_point(*rb_->center_of_mass) : at;
    rb_->add_force(force);
    rb_->add_torque(glm::cross(at - pivot, force));
}

}  // namespace nl
