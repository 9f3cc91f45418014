/*
 * push_p looks up the emitter and sets its gravity to -1; the delayed push_f then sets 0.02.
 */
#include "aquarium/push_particle.h"

#include "platform/effects.h"

namespace nl {

void push_particle::push_p() {
    particleSys = object().get<ParticleSystem>();
    if (particleSys) particleSys->gravity_modifier = -1.0f;
    invoke(&push_particle::push_f, 1.0);
}

void push_particle::push_f() {
    if (particleSys) particleSys->gravity_modifier = 0.02f;
}

}  // namespace nl
