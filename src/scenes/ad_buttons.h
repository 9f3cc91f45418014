// The main screen's ad pieces, for the scene that lays out the screen to place: the video button
// "more_game" with its count and its cover, the button "bust2" that ends the feeding cooldown
// with an ad, and the no-connection notice "tushin_ui".
#pragma once

#include "platform/ui.h"

namespace nl {

class Engine;
class Object;
class haichi;

// "more_game" at `r` under `parent`: a round video button, the count of videos left under it
// (in the layout of the display language), and the cover "douga_b" with the refill countdown.
Object& add_video_button(Engine& e, Object& parent, Rect r);
// "bust2" at `r` under `parent` (the cooldown display, so it shows only while there is one).
Object& add_bust2_button(Engine& e, Object& parent, Rect r);
// The hidden notice "tushin_ui", over the whole screen; wired into `h`.
Object& add_tushin_notice(Engine& e, haichi& h);

}  // namespace nl
