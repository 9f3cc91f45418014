/*
 * Releases both locks even when no notice is set, then plays the closing animation and hides the
 * notice.
 */
#include "timers_ads/tushin_close.h"

#include "platform/effects.h"
#include "state/score.h"

namespace nl {

void tushin_close::on_click() {
    if (score* s = score::find(engine())) {
        s->b_rock = false;
        s->b_rock2 = false;
    }
    if (!notice) return;
    if (auto* a = notice->get<Animator>()) a->play("close");
    start(hide_later());
}

Sequence tushin_close::hide_later() {
    // Leaves the animation half a second before the object goes inactive.
    co_await seconds(0.5);
    notice->set_active(false);
}

}  // namespace nl
