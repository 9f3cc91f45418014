/*
 * Sets the chips, captions and picture from the kind's owned count on each enable, then fits the
 * card. The fitting comes last because it measures only children that are active.
 */
#include "shop/owned_names.h"

#include <algorithm>

#include "platform/ui.h"

#include "shop/k_k_hyouji.h"
#include "state/score.h"

namespace nl {

void owned_names::on_enable() {
    const score* s = score::find(engine());
    if (!s || kind < 1 || kind > 8) return;
    const int owned = s->k_syoji[static_cast<std::size_t>(kind)];
    for (std::size_t i = 1; i < chips.size(); ++i)
        if (chips[i]) chips[i]->set_active(static_cast<int>(i) <= owned);
    keisan(owned > 0 ? 1 : 0, names, none);
    keisan(owned > 0 ? 1 : 0, picture, silhouette);
    fit_card();
}

void owned_names::fit_card() {
    UiRect* r = card ? card->get<UiRect>() : nullptr;
    if (!r) return;
    // Taken once, before the first resize, so that later ones keep the same centre: centre 500 and
    // lowest edge 356 give height 400 and top 300.
    if (centre_ < 0.0f) centre_ = r->rect.y + r->rect.h * 0.5f;
    float bottom = 0.0f;
    for (Object* o : card->children())
        if (const UiRect* c = o->get<UiRect>(); c && o->active_self())
            bottom = std::max(bottom, c->rect.y + c->rect.h);
    if (bottom <= 0.0f) return;
    r->rect.h = bottom + kCardMargin;
    r->rect.y = centre_ - r->rect.h * 0.5f;
}

}  // namespace nl
