// The aquarium scene "main_s" and the object templates it uses.
#pragma once

namespace nl {

class Engine;
void build_main_scene(Engine& e);

}  // namespace nl
