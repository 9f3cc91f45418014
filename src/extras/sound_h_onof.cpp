/*
 * The switch lives in score: this button changes it there, swaps its two looks and then asks
 * sound_onoff to apply it.
 */
#include "extras/sound_h_onof.h"

#include "extras/sound_onoff.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

void sound_h_onof::on_create() {
    sound_onoff_ = engine().find_component<sound_onoff>("Main Camera");
    score_ = score::find(engine());
    if (!score_) return;
    // Any value other than 0 or 1 leaves both looks and the volume untouched.
    if (score_->sound_sw != 0 && score_->sound_sw != 1) return;
    show(score_->sound_sw);
    if (sound_onoff_) sound_onoff_->s_onoff();
}

void sound_h_onof::on_click() {
    open_s();
    if (!score_) score_ = score::find(engine());
    if (!score_) return;
    const int now = score_->sound_sw;
    if (now != 0 && now != 1) return;
    // 1 - now turns 0 into 1 and back. It must be stored before s_onoff() is called, because that
    // reads the switch from score.
    score_->sound_sw = 1 - now;
    score_->save(keys::sound_sw, score_->sound_sw);
    show(score_->sound_sw);
    if (sound_onoff_) sound_onoff_->s_onoff();
}

void sound_h_onof::open_s() {
    if (open_se) engine().instantiate(open_se);
}

void sound_h_onof::show(int sound_sw) {
    if (on_f) on_f->set_active(sound_sw == 0);
    if (off_f) off_f->set_active(sound_sw == 1);
}

}  // namespace nl
