#include "shop/k_k_hyouji.h"

#include "state/score.h"

namespace nl {

void keisan(int kou, Object* ac, Object* dac) {
    if (kou < 0) return;
    if (ac) ac->set_active(kou >= 1);
    if (dac) dac->set_active(kou == 0);
}

void k_k_hyouji::on_create() {
    score* s = score::find(engine());
    if (!s) return;
    for (std::size_t k = 1; k <= 8; ++k)
        keisan(s->k_syoji[k], owned[k], not_owned[k]);
}

void bg_hyouji::on_create() {
    score* s = score::find(engine());
    if (!s) return;
    for (std::size_t b = 1; b <= 7; ++b)
        keisan(s->bg[b], owned[b], not_owned[b]);
}

}  // namespace nl
