#include "state/ad_sound.h"

#include "platform/ads.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "state/sound_switch.h"

namespace nl {

void mute_for_ad(Engine& e) {
    if (auto* sw = e.find_component<SoundSwitch>("Main Camera")) sw->s_off();
}

void restore_after_ad(Engine& e) {
    // A failed load of one ad must not bring the sound back under another one on the screen.
    if (const ads::Networks* n = e.device().ads; n && n->full_screen_ad_showing()) return;
    if (auto* sw = e.find_component<SoundSwitch>("Main Camera")) sw->s_onoff();
}

}  // namespace nl
