// The game's sound around an ad: muted while it shows, back to the player's choice after. Both
// go through the sound switch on the scene's "Main Camera"; a scene without one stays as it is.
#pragma once

namespace nl {

class Engine;

void mute_for_ad(Engine& e);
void restore_after_ad(Engine& e);

}  // namespace nl
