// The wall-clock cooldown after feeding as the main scene's controller reaches it: the timer
// (`tes_timer2` in timers_ads) sits above the aquarium and calls back into it, so `haichi` holds
// only this face of it, wired by the main scene.
#pragma once

namespace nl {

class CooldownTimer {
public:
    // Starts a new cooldown, or resumes the stored one.
    virtual void time_serch() = 0;
    // The cooldown has ended: the timer's own state goes back to none running (t_timer_on 0).
    virtual void cooldown_ended() = 0;

protected:
    ~CooldownTimer() = default;
};

}  // namespace nl
