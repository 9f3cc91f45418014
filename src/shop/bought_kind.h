// The picture in the jellyfish purchase's result window: the kind just bought (`k_syurui`),
// put on each time the window opens; the plain icon when no kind is known.
#pragma once

#include <array>

#include "platform/engine.h"

namespace nl {

class bought_kind : public Component {
public:
    std::array<Object*, 9> pictures{};  // by kind 1 .. 8
    Object* icon = nullptr;

    void on_enable() override;
};

}  // namespace nl
