#include "scenes/main_scene.h"

#include "platform/effects.h"
#include "platform/engine.h"

namespace nl {

// Placeholder until the aquarium is built: the camera the scene is seen through.
void build_main_scene(Engine& e) {
    Object& cam = e.create("Main Camera");
    cam.add<Camera>();
}

}  // namespace nl
