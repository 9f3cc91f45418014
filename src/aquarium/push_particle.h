// On a feed emitter: a push button pressed while feeding makes the feed rise for a second
// before it sinks slowly again.
#pragma once

#include "platform/engine.h"

namespace nl {

class ParticleSystem;

class push_particle : public Component {
public:
    ParticleSystem* particleSys = nullptr;

    void push_p();
    void push_f();
};

}  // namespace nl
