// On a panel the tutorial passes through without a step of its own (the roster, where the first
// jellyfish is put in): each time the panel shows, its pointers show only at the tutorial's
// step, and the ways out that would leave the tutorial stranded hide then.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace nl {

class tuto_hint : public Component {
public:
    int step = 0;
    std::vector<Object*> pointers;  // shown at `step` only
    std::vector<Object*> ways_out;  // hidden at `step` only

    void on_enable() override;
};

}  // namespace nl
