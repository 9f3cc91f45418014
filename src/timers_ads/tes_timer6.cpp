/*
 * Counts down the wait whose length tes_timer7 holds and, once it is over, puts the count back to
 * 2.
 */
#include "timers_ads/tes_timer6.h"

#include "platform/ui.h"
#include "state/saved_keys.h"
#include "state/score.h"
#include "timers_ads/douga_m.h"
#include "timers_ads/tes_timer7.h"

namespace nl {

void tes_timer6::time_serch() {
    if (tes_timer7_) start_or_resume(tes_timer7_->douga_time, stored_under_name());
}

void tes_timer6::on_frame() {
    if (over()) reset();
    if (label) label->text = remaining_time_label(ts);
}

void tes_timer6::reset() {
    if (tes_timer7_) tes_timer7_->douga_nokori = 2;
    if (score* s = score::find(engine())) s->save(keys::douga_nokori, 2);
    stop(object().name());
    // Goes last: keisan reads the count just set to 2 and hides the cover.
    if (douga_m_) douga_m_->keisan();
}

}  // namespace nl
