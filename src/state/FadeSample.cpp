/*
 * Leaves the whole fade to the engine; no state is kept.
 */
#include "state/FadeSample.h"

namespace nl {

void FadeSample::FadeScene() {
    engine().fade_to_scene("Scene1", 2.0);
}

}  // namespace nl
