// The interface's shapes as plain data: icons made of a few primitives that the renderer draws
// with soft, resolution-independent edges, and the colours of the interface's skin.
//
// Icon space is the square -1..1 on both axes, y down (as on the screen), centred on the
// icon's rectangle; the renderer scales it to fit.
#pragma once

#include <string_view>
#include <vector>

#include "platform/looks.h"
#include "platform/math.h"

namespace nl::art {

using IconShape = nl::IconShape;

// The icon of that name, or nullptr. Names: "push_left", "push_right", "feed", "camera", "menu",
// "close", "back", "shop", "sound_on", "sound_off", "music", "plus", "minus", "check", "star",
// "heart", "info", "home", "video", "share", "gear", "lock", "question", "tank", "jelly",
// "picture", "up", "down", "coin", "pencil", "point_up", "point_down", "point_left",
// "point_right".
const std::vector<IconShape>* find_icon(std::string_view name);

// The skin: the dark glass of panels, the light edge of plates, the fader's cover.
inline constexpr Vec4 kGlassEdge{0.85f, 0.92f, 1.0f, 0.35f};
inline constexpr Vec4 kShadow{0.0f, 0.02f, 0.08f, 0.35f};
inline constexpr Vec3 kFadeColour{0.01f, 0.015f, 0.05f};
inline constexpr Vec4 kTextShadow{0.02f, 0.03f, 0.12f, 0.55f};
inline constexpr Vec4 kCaret{1.0f, 1.0f, 1.0f, 0.9f};
// Ink on pastel plates; light ink on dark glass; what a bare icon's cut-outs show.
inline constexpr Vec4 kInkDark{0.11f, 0.14f, 0.31f, 1.0f};
inline constexpr Vec4 kInkLight{0.93f, 0.96f, 1.0f, 1.0f};
inline constexpr Vec4 kIconCut{0.06f, 0.08f, 0.2f, 1.0f};
// Beside the portrait screen on a wider window: the deep water at the bottom of the tank.
inline constexpr Vec4 kLetterbox{0.02f, 0.03f, 0.09f, 1.0f};

}  // namespace nl::art
