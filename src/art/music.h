// The eight pieces of background music, composed and played in code. Each is a little over a
// minute, loops without a seam (every note, echo and reverb tail that runs past the end carries
// on from the start), peaks at -6 dBFS and keeps its energy below the harsh top of the
// spectrum.
#pragma once

#include <vector>

#include "platform/audio.h"

namespace nl::art {

inline constexpr int kMusicPieces = 8;

// "bgm1" .. "bgm8": slow pads, a music box, bells, a low drone, an electric piano, a kalimba,
// a string chorale, starlight arpeggios. Each is made a block at a time: making one holds a
// few blocks and the effects' delay lines, never the piece, and takes about a second.
std::vector<ClipSource> music_clips();

}  // namespace nl::art
