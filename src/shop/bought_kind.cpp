/*
 * Shows the picture of the kind held in the state, or the icon if there is no valid one.
 */
#include "shop/bought_kind.h"

#include "state/catalogue.h"
#include "state/score.h"

namespace nl {

void bought_kind::on_enable() {
    const score* s = score::find(engine());
    // 0 means no known kind; the pictures start at 1, so it hides them all.
    const int kind = s && catalogue::valid_kind(s->k_syurui) ? s->k_syurui : 0;
    for (std::size_t k = 1; k < pictures.size(); ++k)
        if (pictures[k]) pictures[k]->set_active(static_cast<int>(k) == kind);
    if (icon) icon->set_active(kind == 0);
}

}  // namespace nl
