// The tutorial's guide in the shop's front ("shop_main"): arriving from the menu's shop button,
// it points at the jellyfish shop.
#pragma once

#include "platform/engine.h"

namespace nl {

class score;

class tuto_shop1 : public Component {
public:
    score* score_ = nullptr;  // the field `score`, found when the guide first wakes
    Object* tuto4 = nullptr;
    Object* tuto4_y = nullptr;

    void on_create() override;
};

}  // namespace nl
