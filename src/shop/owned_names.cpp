#include "shop/owned_names.h"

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
}

}  // namespace nl
