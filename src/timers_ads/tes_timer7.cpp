/*
 * Loads or sets up the video count at creation, then checks the wait each frame and refills the
 * count when it ends. The count is saved wherever it changes here, and keisan then updates the
 * button.
 */
#include "timers_ads/tes_timer7.h"

#include "platform/prefs.h"
#include "state/saved_keys.h"
#include "state/score.h"
#include "timers_ads/douga_m.h"

namespace nl {

namespace {
constexpr int kVideos = 2;
}

void tes_timer7::on_create() {
    // Set before the early return, because tes_timer6 reads its wait length from here too.
    douga_time = 7200.0;
    score* s = score::find(engine());
    if (!s) return;
    const Prefs& prefs = engine().prefs();
    st_start01_douga = prefs.get_int(keys::st_start01_douga);
    if (st_start01_douga != 0) {
        douga_nokori = prefs.get_int(keys::douga_nokori);
        if (douga_nokori < 0 || douga_nokori > kVideos) {
            // Only the game writes this; a damaged count gives the player their videos back.
            if (Log* log = engine().device().log)
                log->write("douga_nokori: saved value " + std::to_string(douga_nokori) +
                           " is not 0 to 2, counting 2");
            // A stored 5, for example, becomes 2 and is written back, so the next start finds a
            // valid count.
            douga_nokori = kVideos;
            s->save(keys::douga_nokori, douga_nokori);
        }
    } else {
        // A marker of 0 means no count was set up yet; storing 1 makes later starts load the saved
        // count.
        st_start01_douga = 1;
        douga_nokori = kVideos;
        s->save(keys::douga_nokori, kVideos);
        s->save(keys::st_start01_douga, 1);
    }
}

void tes_timer7::time_serch() {
    start_or_resume(douga_time, stored_under_name());
}

void tes_timer7::on_frame() {
    if (over()) reset();
}

void tes_timer7::reset() {
    douga_nokori = kVideos;
    if (score* s = score::find(engine())) s->save(keys::douga_nokori, kVideos);
    stop(object().name());
    if (douga_m_) douga_m_->keisan();
}

void tes_timer7::reset2() {
    stop(object().name());
}

}  // namespace nl
