// The cooldown after feeding, measured on the device's wall clock so that it runs on while the
// app is closed. It sits on the cooldown display's label, shows the time left, and hands back
// to the main scene's controller when the time is up.
#pragma once

#include <string>

#include "platform/device.h"
#include "aquarium/cooldown_timer.h"
#include "platform/engine.h"

namespace nl {

class Label;
class haichi;
class score;

class tes_timer2 : public Component, public CooldownTimer {
public:
    // Instants are local wall-clock ticks; spans are tick counts.
    Ticks startDateTime = 0;
    Ticks endDateTime = 0;
    Ticks oldDateTime = 0;
    Label* label = nullptr;
    Ticks ts4 = 0;  // the end threshold
    Ticks ts3 = 0;
    Ticks ts2 = 0;
    Ticks ts1 = 0;
    Ticks ts = 0;
    int tim = 0;
    int t_timer_on = 0;  // 0 none, 1 started here, 2 a stored one resumed here
    std::string datetimeString;
    haichi* haichi_ = nullptr;  // the field `haichi`

    void on_start() override;
    void on_frame() override;
    // Starts a new cooldown, or resumes the stored one.
    void time_serch() override;
    // t_timer_on = 0: the main scene's controller has ended the cooldown.
    void cooldown_ended() override { t_timer_on = 0; }

private:
    void start_new(Ticks now);
    Ticks end_utc_ = 0;  // endDateTime in UTC ticks: the remaining time is real time
    void note(const std::string& line) const;
    score* score_ = nullptr;
};

}  // namespace nl
