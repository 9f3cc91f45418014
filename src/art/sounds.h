// The game's sound effects, synthesised in code: soft bubbles, water, a drop and gentle chimes,
// and the registration of every clip (effects and music) with the sound device.
#pragma once

#include <vector>

#include "platform/audio.h"

namespace nl::art {

// "tap" (a soft bubble), "water" (a swoosh), "open" and "close" (rising and falling chimes),
// "drop" (a jellyfish slipping into the water), "feed" (a sprinkle of small bubbles).
std::vector<ClipSource> effect_clips();
// The effects and the eight pieces of music (art/music.h), by those names.
void add_game_clips(ClipLibrary& library);

}  // namespace nl::art
