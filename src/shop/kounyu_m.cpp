/*
 * Turns a kind's owned count and the placement values of its individuals into the visible state of
 * each row. b_hyouji gathers the values, kounyu sets each row to owned or not owned, and
 * bangou_keisan then overrides the rows of individuals living in a tank. This happens at creation
 * and again whenever the kind's modoshi flag is found raised.
 */
#include "shop/kounyu_m.h"

#include "platform/ui.h"
#include "state/catalogue.h"
#include "state/score.h"

namespace nl {

namespace {
void show(Object* o, bool on) {
    if (o) o->set_active(on);
}
}  // namespace

void kounyu_m::on_create() {
    score_ = score::find(engine());
    b_hyouji();
}

void kounyu_m::on_frame() {
    if (!score_) return;
    const int k = kind();
    if (k == 0 || !score_->modoshi[static_cast<std::size_t>(k)]) return;
    // Lowered before the refresh, so that one raise of the flag causes one refresh rather than one
    // per frame.
    score_->modoshi[static_cast<std::size_t>(k)] = false;
    b_hyouji();
}

int kounyu_m::kind() const {
    for (int k = 1; k <= catalogue::kKinds; ++k)
        if (object().name() == "k_" + std::to_string(k) + "_panel") return k;
    return 0;
}

void kounyu_m::b_hyouji() {
    if (!score_) score_ = score::find(engine());
    const int k = kind();
    if (!score_ || k == 0) return;
    const catalogue::Kind& kd = catalogue::kind(k);
    std::vector<int> pro;
    for (int i = 1; i <= kd.individuals; ++i)
        pro.push_back(score_->placement(k, i));
    kounyu(score_->k_syoji[static_cast<std::size_t>(k)], kd.individuals, pro);
}

// The 8-, 4- and 1-row panels alike: rows 1..size with their placement values.
void kounyu_m::kounyu(int k_kazu, int size, const std::vector<int>& pro) {
    const auto rows = static_cast<std::size_t>(size);
    // Slot 0 is unused, so row i of the vectors is individual i + 1, and size must not exceed 8.
    auto first = [rows](const std::array<Object*, 9>& group) {
        return std::vector<Object*>(group.begin() + 1, group.begin() + 1 + rows);
    };
    k_s = first(k_0_s);
    k_t = first(k_0_t);
    k_m = first(k_0_m);
    k_n = first(k_0_n);
    k_nn = first(k_0_nn);
    for (std::size_t i = 0; i < rows; ++i) {
        const bool owned = static_cast<int>(i) < k_kazu;
        show(k_s[i], false);
        show(k_t[i], owned);
        show(k_m[i], !owned);
        show(k_n[i], owned);
        show(k_nn[i], owned);
    }
    for (std::size_t i = 0; i < rows; ++i)
        if (static_cast<int>(i) < k_kazu && pro[i] >= 2) bangou_keisan(i, pro[i], labels[i + 1]);
}

void kounyu_m::bangou_keisan(std::size_t x, int kura_p, Label* label0) {
    show(k_s[x], true);
    show(k_t[x], false);
    show(k_m[x], false);
    show(k_n[x], true);
    show(k_nn[x], true);
    // Placement values from 2 up are tanks: 2 shows as tank 1, 3 as tank 2.
    if (label0) label0->text = std::to_string(kura_p - 1);
}

}  // namespace nl
