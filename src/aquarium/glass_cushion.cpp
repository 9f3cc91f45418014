#include "aquarium/glass_cushion.h"

#include <algorithm>

#include "aquarium/k_ai1.h"
#include "platform/physics.h"

namespace nl {

void glass_cushion::on_physics_step() {
    for (Object* o : engine().find_all_with_tag("Player")) {
        Rigidbody* rb = o->get<Rigidbody>();
        const float bell = k_ai1::bell_radius(*o);
        if (!rb || rb->kinematic || bell <= 0.0f) continue;
        const Transform& t = o->transform();
        const Vec3 at = t.position();
        Vec3 push(0.0f);
        for (int a = 0; a < 3; ++a) {
            const float off_low = at[a] - bell - low[a];
            const float off_high = high[a] - at[a] - bell;
            push[a] += std::clamp(1.0f - off_low / kReach, 0.0f, 1.0f) -
                       std::clamp(1.0f - off_high / kReach, 0.0f, 1.0f);
        }
        if (push == Vec3(0.0f)) continue;
        // On the bell: the body turns about its centre of mass, behind the bell.
        const Vec3 force = push * (kPush * rb->mass);
        const Vec3 pivot = rb->center_of_mass ? t.transform_point(*rb->center_of_mass) : at;
        rb->add_force(force);
        rb->add_torque(glm::cross(at - pivot, force));
    }
}

}  // namespace nl
