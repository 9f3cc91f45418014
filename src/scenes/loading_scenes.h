// The loading scenes "load" (after the first scene) and "load2" (on the way back from the
// shops), and the shops' placeholder scenes until their content is built.
#pragma once

namespace nl {

class Engine;
void build_loading_scene(Engine& e);
// A scene with only its "Main Camera" and the sound switch.
void build_empty_scene(Engine& e);

}  // namespace nl
