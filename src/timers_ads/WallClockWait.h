// A wait on the device's wall clock that runs on while the app is closed: the feeding cooldown
// and the two video refills. Its state and its start are stored, so the next run resumes it, and
// the time left is real time (through UTC), so neither a daylight-saving change nor a move to
// another zone lengthens or shortens it. The fields are the timers' own.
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
    // Where a wait keeps itself, and what a clock set back before its start does to it.
    struct Stored {
        std::string running;  // 1 while the wait runs, 0 otherwise
        std::string start;    // its start instant (with its UTC offset beside it)
        // true: the wait runs from now, never longer than its length (and is stored so);
        // false: the longer wait is shown as it is.
        bool clock_back_restarts = false;
    };
    enum class Begun { nothing, started, resumed };
    // Under the carrying object's name and that name followed by "startDateTime" (the video
    // refills); a clock set back restarts the wait.
    Stored stored_under_name() const;

    // Starts a wait of `seconds`, or resumes the stored one. A start no clock can show, or text
    // that is not a tick count, ends the wait at once: nobody knows how long is left, and the
    // player should not wait a second time for it.
    Begun start_or_resume(double seconds, const Stored& where);
    // Brings `ts` up to date: the real time left.
    void count_down();
    // `count_down`; true once a running wait is over (`ts` is then the threshold).
    bool over();
    // No wait running, stored at once under `running`.
    void stop(const std::string& running);
    Ticks now() const;
    void note(const std::string& line) const;

private:
    void end_at(Ticks local_now, Ticks span);
    Ticks end_utc_ = 0;  // endDateTime in UTC ticks
};

}  // namespace nl
