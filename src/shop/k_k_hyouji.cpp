/*
 * Compares the score's counts with those last applied and switches object pairs where they differ.
 * Creation applies each pair once as a baseline, and the per-frame pass then touches only what has
 * changed.
 */
#include "shop/k_k_hyouji.h"

#include "state/score.h"

namespace nl {

void keisan(int kou, Object* ac, Object* dac) {
    if (kou < 0) return;
    if (ac) ac->set_active(kou >= 1);
    if (dac) dac->set_active(kou == 0);
}

namespace {
// Each pair whose count differs from the one last applied; all of them when `all`.
template <std::size_t N>
void apply(const std::array<int, N>& counts, std::array<int, N>& applied,
           const std::array<Object*, N>& owned, const std::array<Object*, N>& not_owned,
           bool all) {
    for (std::size_t i = 1; i < N; ++i) {
        // applied starts as zeros, so without the forced pass at creation a count of 0 would look
        // already applied and its pair would keep the state it was built with.
        if (!all && counts[i] == applied[i]) continue;
        applied[i] = counts[i];
        keisan(counts[i], owned[i], not_owned[i]);
    }
}
}  // namespace

void k_k_hyouji::on_create() {
    if (const score* s = score::find(engine())) apply(s->k_syoji, applied_, owned, not_owned, true);
}

void k_k_hyouji::on_frame() {
    if (const score* s = score::find(engine())) apply(s->k_syoji, applied_, owned, not_owned, false);
}

void bg_hyouji::on_create() {
    if (const score* s = score::find(engine())) apply(s->bg, applied_, owned, not_owned, true);
}

void bg_hyouji::on_frame() {
    if (const score* s = score::find(engine())) apply(s->bg, applied_, owned, not_owned, false);
}

}  // namespace nl
