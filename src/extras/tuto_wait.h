// On the guide's feeding step: the bowl may still be resting after a feed from an earlier,
// unfinished run. While it is, the card and its pointer show the way to feed at once (the
// "Feed now" ad) instead, until the bowl is back.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace nl {

class tuto_wait : public Component {
public:
    std::vector<Object*> ready;    // shown while the bowl can be pressed
    std::vector<Object*> waiting;  // shown while feeding or its cooldown still runs

    void on_enable() override;
    void on_frame() override;

private:
    void show(bool wait);
    int shown_ = -1;  // 1 waiting, 0 ready, -1 not yet shown
};

}  // namespace nl
