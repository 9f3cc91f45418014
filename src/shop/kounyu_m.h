// A roster list panel "k_K_panel": one row per individual of kind K, each showing whether the
// individual is not owned (its marker), in storage (the put-in button) or living in a tank
// (the take-out button with the tank's number).
#pragma once

#include <array>
#include <vector>

#include "platform/engine.h"

namespace nl {

class Label;
class score;

class kounyu_m : public Component {
public:
    // Per row 1..8 (index 0 unused): k_0I_s, k_0I_t, k_0I_m, k_0I_n, k_0I_nn and labelI.
    std::array<Object*, 9> k_0_s{};
    std::array<Object*, 9> k_0_t{};
    std::array<Object*, 9> k_0_m{};
    std::array<Object*, 9> k_0_n{};
    std::array<Object*, 9> k_0_nn{};
    std::array<Label*, 9> labels{};
    // The rows in use, rebuilt at each refresh.
    std::vector<Object*> k_s, k_t, k_m, k_n, k_nn;

    void on_create() override;
    void on_frame() override;
    void b_hyouji();

    // The panel's kind by its name ("k_3_panel" is kind 3), or 0.
    int kind() const;

private:
    void kounyu(int k_kazu, int size, const std::vector<int>& pro);
    void bangou_keisan(std::size_t x, int kura_p, Label* label0);
    score* score_ = nullptr;
};

}  // namespace nl
