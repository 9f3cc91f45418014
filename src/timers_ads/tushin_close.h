// The OK button of the no-connection notice: closes the notice and gives the main screen back,
// whichever panel had locked it when the video was asked for.
#pragma once

#include "platform/engine.h"

namespace nl {

class tushin_close : public Component {
public:
    Object* notice = nullptr;
    void on_click() override;

private:
    Sequence hide_later();
};

}  // namespace nl
