// The countdown on the video button's cover: the two-hour wall-clock refill that starts when no
// video is left, shown as hours, minutes and seconds. It only runs while the cover is shown.
#pragma once

#include "timers_ads/WallClockWait.h"

namespace nl {

class douga_m;
class tes_timer7;

class tes_timer6 : public WallClockWait {
public:
    douga_m* douga_m_ = nullptr;        // the field `douga_m`
    tes_timer7* tes_timer7_ = nullptr;  // the field `tes_timer7`: the count and the wait length

    void on_frame() override;
    // Starts the refill wait, or resumes the stored one.
    void time_serch();

private:
    void reset();
};

}  // namespace nl
