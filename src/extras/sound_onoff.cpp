#include "extras/sound_onoff.h"

#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "state/score.h"

namespace nl {

void sound_onoff::on_start() {
    // A scene that starts under an ad stays quiet; the ad's close gives the sound back.
    if (const ads::Networks* n = engine().device().ads; n && n->full_screen_ad_showing()) return;
    s_onoff();
}

void sound_onoff::s_onoff() {
    score_ = score::find(engine());
    if (!score_) return;
    if (score_->sound_sw == 0) {
        set_volume(1.0f);
    } else if (score_->sound_sw == 1) {
        set_volume(0.0f);
    }
}

void sound_onoff::s_on() {
    set_volume(1.0f);
}

void sound_onoff::s_off() {
    set_volume(0.0f);
}

void sound_onoff::set_volume(float v) {
    if (AudioOutput* out = engine().device().audio) out->set_master_volume(v);
}

}  // namespace nl
