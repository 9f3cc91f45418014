#include "timers_ads/tes_timer2.h"

#include "aquarium/haichi.h"
#include "platform/ui.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

void tes_timer2::time_serch() {
    const score* s = score::find(engine());
    if (!s) return;
    note("t1");
    // A clock set back before the start shows the longer wait as it is.
    const Begun begun = start_or_resume(
        s->sl_time, {std::string(keys::t_timer_on), std::string(keys::startDateTime), false});
    if (begun == Begun::resumed) note("t3");
    if (begun == Begun::started) note("t2");
}

void tes_timer2::on_frame() {
    // Ends whenever the time is up: the controller hides this display as it ends the cooldown.
    count_down();
    if (ts < ts4) {
        ts = ts4;
        if (haichi_) haichi_->timmer_eff();
    }
    if (label) label->text = remaining_time_label(ts);
}

}  // namespace nl
