// The jellyfish shop's tutorial pointer as the shop's buttons reach it: the tutorial (extras)
// sits above the shop, so the buttons see only this face of the component on the scene object
// "tuto_shop2": engine.find_component<ShopTutorial>("tuto_shop2").
#pragma once

namespace nl {

class ShopTutorial {
public:
    // The purchase confirmation opened: the pointer goes.
    virtual void tuto5_m() = 0;
    // The confirmation was declined: the pointer comes back 0.5 s later.
    virtual void tuto5_n() = 0;
    // The purchase result was left: the next pointer comes 0.5 s later.
    virtual void tuto6_m() = 0;

protected:
    ~ShopTutorial() = default;
};

}  // namespace nl
