// The game's logical screen: 720 x 1280, portrait, origin at the top-left. Layout, pointer
// input, cameras and captures are all in its units; a window letterboxes it at its own scale.
#pragma once

namespace nl {

inline constexpr int kScreenPixelsWide = 720;
inline constexpr int kScreenPixelsHigh = 1280;
inline constexpr float kScreenWidth = static_cast<float>(kScreenPixelsWide);
inline constexpr float kScreenHeight = static_cast<float>(kScreenPixelsHigh);

}  // namespace nl
