// Quads queued in drawing order, regrouped into runs that each one program draws, where that
// changes no pixel. A software rasteriser pays for every branch of a shader on every pixel, so
// each kind of quad gets a program of its own; regrouping keeps the program switches few.
#pragma once

#include <cstdint>
#include <vector>

namespace nl {

struct QueuedQuad {
    int program = 0;                    // which of the caller's programs draws it
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // what it may touch, in any one screen space
    bool adds_light = false;            // only adds light: such quads may swap among themselves
};

struct QuadRun {
    int program = 0;
    std::uint32_t first = 0;  // into the order
    std::uint32_t count = 0;
};

// Fills `order` with the indices of `quads` in the order to draw them and `runs` with its runs
// of one program. A quad is drawn ahead of ones queued before it only if it overlaps none of
// them, or they and it only add light; otherwise the queue's order holds.
void group_by_program(const std::vector<QueuedQuad>& quads, std::vector<std::uint32_t>& order,
                      std::vector<QuadRun>& runs);

}  // namespace nl
