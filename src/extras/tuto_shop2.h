// The tutorial's guide in the jellyfish shop, on the scene object "tuto_shop2". The shop's
// buttons reach it through ShopTutorial; its steps are hooks until the tutorial fills them in.
#pragma once

#include "platform/engine.h"
#include "shop/shop_tutorial.h"

namespace nl {

class tuto_shop2 : public Component, public ShopTutorial {
public:
    void tuto5_m() override {}
    void tuto5_n() override {}
    void tuto6_m() override {}
};

}  // namespace nl
