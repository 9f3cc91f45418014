// The water between a jellyfish and the tank's glass. A bell that comes near the glass pushes
// the water ahead of it against the glass, and the water pushes back, the more the nearer it
// comes. The push acts on the bell, ahead of the point a jellyfish turns about, so a bell that
// meets the glass at an angle, or slides along it, is turned away and swims off into open water:
// the glass alone only stops a bell, and the wander's turns can keep one sliding along it.
//
// Each jellyfish carries one; it takes the tank's water from the main scene's controller when
// it first becomes active, and does nothing in a scene without one. It also keeps the
// jellyfish's drawn threads in that water: they lie along the glass, never through it.
#pragma once

#include <optional>

#include "platform/engine.h"

namespace nl {

class Rigidbody;

class glass_cushion : public Component {
public:
    // How near the glass the water pushes back (from the bell's edge), and how hard where the
    // bell would touch the glass, as an acceleration; it grows evenly in between.
    static constexpr float kReach = 0.6f;
    static constexpr float kPush = 1.0f;
    // How far inside the glass the jellyfish's threads stop (Model::inside).
    static constexpr float kThreadGap = 0.03f;

    void on_start() override;
    void on_physics_step() override;

private:
    struct Box {
        Vec3 low;
        Vec3 high;
    };
    std::optional<Box> water_;
    Rigidbody* rb_ = nullptr;
    float bell_ = 0.0f;
};

}  // namespace nl
