// The tutorial's guide in the jellyfish shop, on the scene object "tuto_shop2": it points at the
// first kind to buy, steps aside while the purchase is open and comes back if it is declined,
// then points the way back to the aquarium. The shop's buttons reach it through ShopTutorial.
#pragma once

#include "platform/engine.h"
#include "shop/shop_tutorial.h"

namespace nl {

class score;

class tuto_shop2 : public Component, public ShopTutorial {
public:
    score* score_ = nullptr;  // the field `score`, found when the guide first wakes
    Object* tuto5 = nullptr;
    Object* tuto5_y = nullptr;
    Object* tuto6 = nullptr;
    Object* tuto6_y = nullptr;

    void on_create() override;

    void tuto5_m() override;
    void tuto5_n() override;
    void tuto5c();
    void tuto6_m() override;
    void tuto6c();
};

}  // namespace nl
