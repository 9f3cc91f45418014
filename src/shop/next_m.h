// The buttons that step to the next ("next_m") or the previous ("next_r") tank and show the
// aquarium again; with one tank they look inactive and only chime.
#pragma once

#include "platform/engine.h"

namespace nl {

class score;

class next_m : public Component {
public:
    Object* suisou_on = nullptr;
    Object* suisou_off = nullptr;
    Template open_se;

    void on_create() override;
    void on_click() override;

    // The tank index shown after a step from `shown` with `extra` tanks bought, forward or
    // back; `shown` itself when there is nothing to step to.
    static int stepped(int shown, int extra, bool forward);

private:
    score* score_ = nullptr;
};

}  // namespace nl
