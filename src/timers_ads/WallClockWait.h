// A wait on the device's wall clock that runs on while the app is closed: its start is stored
// under a key named after the object that carries it, so the next run resumes it. The base of
// the two video-refill timers; the fields are theirs.
#pragma once

#include <string>

#include "platform/device.h"
#include "platform/engine.h"

namespace nl {

class Label;

class WallClockWait : public Component {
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

    void on_start() override;

protected:
    // Starts a wait of `seconds` or resumes the stored one; the keys are the object's name and
    // that name followed by "startDateTime".
    void start_or_resume(double seconds);
    // Brings `ts` up to date; true once a running wait is over (`ts` is then the threshold).
    bool over();
    // No wait running, stored at once.
    void stop();
    Ticks now() const;

private:
    void note(const std::string& line) const;
};

}  // namespace nl
