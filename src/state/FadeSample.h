// A faded load of "Scene1" over 2 s. The game has no such scene and nothing calls it; it is
// kept for scene wiring.
#pragma once

#include "platform/engine.h"

namespace nl {

class FadeSample : public Component {
public:
    void FadeScene();
};

}  // namespace nl
