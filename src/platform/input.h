// Pointer input as a frame sees it: the primary mouse button or the one touch, in the logical
// screen's units. The window (or the script driver) writes it; the UI dispatch reads it.
#pragma once

#include "platform/math.h"

namespace nl {

struct PointerInput {
    bool down = false;    // went down in this frame
    bool up = false;      // went up in this frame
    bool held = false;    // is down now
    Vec2 position{0.0f};  // logical screen point (platform/screen.h), origin top-left
    bool multi_touch = true;
};

}  // namespace nl
