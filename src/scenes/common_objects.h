// Objects every scene of the game has.
#pragma once

#include <string_view>

#include "platform/ui.h"

namespace nl {

class Engine;
class Object;

struct ClipId;
// The registered clip of that name; throws std::out_of_range when no such clip was registered
// (or there is no sound output to ask), so that a template never plays nothing in silence.
ClipId game_clip(Engine& e, std::string_view name);
// "Main Camera" with its camera and the master sound switch.
Object& add_main_camera(Engine& e);
// A UI object under `parent` (or at the screen's top level).
Object& add_ui(Engine& e, const char* name, Rect r, Object* parent = nullptr);

}  // namespace nl
