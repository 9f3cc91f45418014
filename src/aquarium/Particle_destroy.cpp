/*
 * Looks up the particle system once at start, then polls it late in each frame.
 */
#include "aquarium/Particle_destroy.h"

#include "platform/effects.h"

namespace nl {

void Particle_destroy::on_start() {
    ParticleSystem_ = object().get<ParticleSystem>();
}

void Particle_destroy::on_late_frame() {
    if (ParticleSystem_ && !ParticleSystem_->is_playing()) object().destroy();
}

}  // namespace nl
