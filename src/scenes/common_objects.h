// Objects every scene of the game has.
#pragma once

#include "platform/ui.h"

namespace nl {

class Engine;
class Object;

// "Main Camera" with its camera and the master sound switch.
Object& add_main_camera(Engine& e);
// A UI object under `parent` (or at the screen's top level).
Object& add_ui(Engine& e, const char* name, Rect r, Object* parent = nullptr);

}  // namespace nl
