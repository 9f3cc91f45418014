// The game's icon for the desktop, drawn in code on the processor: a rounded square of the
// night water with a glowing moon jelly, at any size (the launcher asks for 16 .. 512 pixels).
#pragma once

#include <cstdint>
#include <vector>

namespace nl::art {

// `size` x `size` RGBA pixels, straight alpha, top row first.
std::vector<std::uint8_t> app_icon_rgba(int size);

}  // namespace nl::art
