/*
 * Shows the mark of the current tank's backdrop and hides the others; without a state object the
 * marks stay as they were.
 */
#include "shop/backdrop_mark.h"

#include "state/score.h"

namespace nl {

void backdrop_mark::on_enable() {
    const score* s = score::find(engine());
    if (!s) return;
    const int f = s->suisou_f;
    // Tanks count from 0 but their slots from 1, so tank 0 reads sui_bg[1]. For a tank outside
    // 0..7, -1 matches no mark.
    const int now = f >= 0 && f <= 7 ? s->sui_bg[static_cast<std::size_t>(f + 1)] : -1;
    for (std::size_t b = 0; b < marks.size(); ++b)
        if (marks[b]) marks[b]->set_active(static_cast<int>(b) == now);
}

}  // namespace nl
