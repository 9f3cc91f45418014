/*
 * Shows the picture whose number is in the state field `chosen` points to, or else the icon.
 */
#include "shop/bought_picture.h"

#include "state/score.h"

namespace nl {

void bought_picture::on_enable() {
    const score* s = score::find(engine());
    int shown = s && chosen ? s->*chosen : 0;
    // A number with no picture, such as 9 or an empty slot, becomes 0, so the icon appears instead
    // of nothing.
    if (shown < 1 || shown >= static_cast<int>(pictures.size()) ||
        !pictures[static_cast<std::size_t>(shown)])
        shown = 0;
    for (std::size_t n = 1; n < pictures.size(); ++n)
        if (pictures[n]) pictures[n]->set_active(static_cast<int>(n) == shown);
    if (icon) icon->set_active(shown == 0);
}

}  // namespace nl
