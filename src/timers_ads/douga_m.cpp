/*
 * Turns the count held by tes_timer7 into what the button shows and which refill wait runs. Counts
 * other than 0, 1 and 2 change nothing.
 */
#include "timers_ads/douga_m.h"

#include "platform/ui.h"
#include "state/language.h"
#include "timers_ads/tes_timer6.h"
#include "timers_ads/tes_timer7.h"

namespace nl {

void douga_m::on_start() {
    keisan();
}

void douga_m::keisan() {
    if (!tes_timer7_) return;
    const int n = tes_timer7_->douga_nokori;
    Label* count = display_japanese(engine().device()) ? d_noko_j : d_noko_e;
    if (n == 1 || n == 2) {
        if (douga_b) douga_b->set_active(false);
        if (count) count->text = std::to_string(n);
        if (n == 1) tes_timer7_->time_serch();
    } else if (n == 0) {
        // The wait begun at count 1 ends here, since the cover's own wait takes over.
        tes_timer7_->reset2();
        if (count) count->text = std::to_string(n);  // "0"
        if (douga_b) douga_b->set_active(true);
        if (tes_timer6_) tes_timer6_->time_serch();
    }
}

}  // namespace nl
