// The player every bench stands in for: a tap a second in the middle of the tank.
#pragma once

#include "platform/engine.h"

namespace nl::bench {

// Presses the pointer in the middle of the screen on the first frame of every 60 and releases
// it on the next; true on those two frames.
inline bool tap_each_second(Engine& e) {
    PointerInput& p = e.pointer();
    const auto n = e.frame_count() % 60;
    if (n == 0) {
        p.position = Vec2(360.0f, 640.0f);
        p.down = true;
    } else if (n == 1) {
        p.up = true;
    }
    return n <= 1;
}

}  // namespace nl::bench
