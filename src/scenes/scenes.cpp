#include "scenes/scenes.h"

#include "platform/engine.h"
#include "scenes/first_scene.h"
#include "scenes/loading_scenes.h"
#include "scenes/main_scene.h"

namespace nl {

void register_game_scenes(Engine& e) {
    e.register_scene(kFirstScene, build_first_scene);
    e.register_scene("load", build_loading_scene);
    e.register_scene("load2", build_loading_scene);
    e.register_scene("main_s", build_main_scene);
    // The shops' content comes with the shop screens.
    e.register_scene("shop_main", build_empty_scene);
    e.register_scene("shop_kurage", build_empty_scene);
    e.register_scene("shop_bg", build_empty_scene);
    e.set_first_scene(kFirstScene);
}

}  // namespace nl
