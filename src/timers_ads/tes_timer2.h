// The cooldown after feeding, measured on the device's wall clock so that it runs on while the
// app is closed. It sits on the cooldown display's label, shows the time left, and hands back
// to the main scene's controller when the time is up.
#pragma once

#include "aquarium/cooldown_timer.h"
#include "timers_ads/WallClockWait.h"

namespace nl {

class haichi;

class tes_timer2 : public WallClockWait, public CooldownTimer {
public:
    haichi* haichi_ = nullptr;  // the field `haichi`

    void on_frame() override;
    // Starts a new cooldown, or resumes the stored one.
    void time_serch() override;
    // t_timer_on = 0: the main scene's controller has ended the cooldown (and stored it).
    void cooldown_ended() override { t_timer_on = 0; }
};

}  // namespace nl
