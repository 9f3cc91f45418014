// Removes a one-shot effect once its particle system has finished.
#pragma once

#include "platform/engine.h"

namespace nl {

class ParticleSystem;

class Particle_destroy : public Component {
public:
    ParticleSystem* ParticleSystem_ = nullptr;  // the field `ParticleSystem`

    void on_start() override;
    void on_late_frame() override;
};

}  // namespace nl
