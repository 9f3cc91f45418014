// In the backdrop chooser, the mark on the backdrop the shown tank has now, put on each time
// the chooser opens (a choice changes the backdrop in place).
#pragma once

#include <array>

#include "platform/engine.h"

namespace nl {

class backdrop_mark : public Component {
public:
    std::array<Object*, 8> marks{};  // by backdrop number 0 .. 7

    void on_enable() override;
};

}  // namespace nl
