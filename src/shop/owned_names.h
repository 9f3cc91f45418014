// What a kind's purchase confirmation shows of the individuals owned, worked out each time it
// opens, so that one bought during the visit is there the next time: a name chip (with its
// rename button) for each individual owned, the caption for some or for none, and the kind's
// picture or its silhouette. The card is as tall as what it shows, about the same centre.
#pragma once

#include <array>

#include "platform/engine.h"

namespace nl {

class owned_names : public Component {
public:
    int kind = 1;
    std::array<Object*, 9> chips{};  // 1 .. the kind's individuals
    Object* names = nullptr;         // the caption over the chips
    Object* none = nullptr;          // the caption while there are none
    Object* picture = nullptr;
    Object* silhouette = nullptr;
    Object* card = nullptr;  // the confirmation's card, fitted to what it shows

    // Below the lowest thing shown.
    static constexpr float kCardMargin = 44.0f;

    void on_enable() override;

private:
    void fit_card();
    float centre_ = -1.0f;  // the card's centre as built
};

}  // namespace nl
