// The rewarded-video count on the video button "more_game": how many of the two videos are
// left, and the two-hour wall-clock refill that starts when the first of them is used.
#pragma once

#include "timers_ads/WallClockWait.h"

namespace nl {

class douga_m;

class tes_timer7 : public WallClockWait {
public:
    douga_m* douga_m_ = nullptr;  // the field `douga_m`
    int douga_nokori = 0;         // videos left, 0..2
    double douga_time = 0.0;      // the refill wait in seconds

    void on_create() override;
    void on_frame() override;
    // Starts the refill wait, or resumes the stored one.
    void time_serch();
    // Stops the wait without refilling.
    void reset2();

private:
    void reset();
    int st_start01_douga = 0;
};

}  // namespace nl
