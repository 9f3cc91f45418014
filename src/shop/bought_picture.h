// The picture in a purchase's result window: the thing just bought, put on each time the window
// opens (the kind `k_syurui`, or the backdrop `bg_syurui`); the plain icon when none is known.
#pragma once

#include <array>

#include "platform/engine.h"

namespace nl {

class score;

class bought_picture : public Component {
public:
    std::array<Object*, 9> pictures{};  // by number 1 .. 8
    Object* icon = nullptr;
    int score::*chosen = nullptr;  // which of the state's numbers names what was bought

    void on_enable() override;
};

}  // namespace nl
