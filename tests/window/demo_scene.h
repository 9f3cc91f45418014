// A small aquarium built only from platform parts, for looking at the renderer and testing it
// without the game: a camera, a background, the tank, one jellyfish of each kind, particles,
// a floating text, and an interface of every image style with labels and a text input.
#pragma once

#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace nl::demo {

inline constexpr Rect kScoreRect{40, 40, 640, 110};
inline constexpr Rect kJapaneseRect{80, 820, 560, 70};
// Framed as the game's aquarium: the camera looks through the tank's glass.
inline constexpr Vec3 kCameraAt{0.0f, 0.8f, -28.0f};
inline constexpr float kCameraFov = 40.0f;

struct Options {
    int background = 0;
    int jellyfish = 8;  // kinds 1.. in turn
    bool interface = true;
};

// Builds the scene into `e` (inside a build scope). Jellyfish are named "jelly_K".
void build(Engine& e, const Options& options = {});

}  // namespace nl::demo
