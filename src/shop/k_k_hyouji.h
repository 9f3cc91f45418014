// Owned or not-owned pictures: for each pair, the first object shows while the count is 1 or
// more, the second while it is 0. `k_k_hyouji` pairs the eight jellyfish kinds with their owned
// counts, `bg_hyouji` the seven backgrounds for sale with their owned flags. Both apply when
// their object first becomes active, and again when a count changes while it is shown (a
// purchase in the shop itself), so a card never shows the silhouette of what the player owns.
#pragma once

#include <array>

#include "platform/engine.h"

namespace nl {

class score;

// Shows `ac` when `kou` is 1 or more and `dac` when it is 0; a negative `kou` leaves both.
void keisan(int kou, Object* ac, Object* dac);

class k_k_hyouji : public Component {
public:
    // k_1 .. k_8 and k_1_2 .. k_8_2 are owned[1..8] and not_owned[1..8].
    std::array<Object*, 9> owned{};
    std::array<Object*, 9> not_owned{};

    void on_create() override;
    void on_frame() override;

private:
    std::array<int, 9> applied_{};
};

class bg_hyouji : public Component {
public:
    std::array<Object*, 8> owned{};  // 1..7
    std::array<Object*, 8> not_owned{};

    void on_create() override;
    void on_frame() override;

private:
    std::array<int, 8> applied_{};
};

}  // namespace nl
