#include "timers_ads/WallClockWait.h"

#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

void WallClockWait::on_start() {
    label = object().get<Label>();
}

Ticks WallClockWait::now() const {
    const Clock* c = engine().device().clock;
    return c ? c->now() : 0;
}

void WallClockWait::start_or_resume(double seconds) {
    label = object().get<Label>();
    score* s = score::find(engine());
    if (!s) return;
    tim = static_cast<int>(seconds);
    ts1 = static_cast<Ticks>(tim) * kTicksPerSecond;
    const Prefs& prefs = engine().prefs();
    const std::string& key = object().name();
    const std::string start_key = keys::timer_start(key);
    t_timer_on = prefs.get_int(key);
    const Ticks t = now();
    startDateTime = t;
    if (t_timer_on == 1) {
        t_timer_on = 2;
        datetimeString = prefs.get_text(start_key);
        const std::optional<Ticks> old = keys::load_time(prefs, start_key, engine().device().log);
        if (!old) {
            // Nobody knows how long is left; the player should not wait a second time for it.
            note(start_key + ": the start cannot be read; the wait ends now");
            endDateTime = t - 1;
            return;
        }
        oldDateTime = *old;
        ts2 = t - oldDateTime;
        if (ts2 < 0) {
            // The clock went back past the start: the wait runs from now, never longer, and
            // from now on for later runs too.
            note(start_key + ": the wait started after now; it runs from now");
            oldDateTime = t;
            s->save_time(start_key, t);
            ts2 = 0;
        }
        ts3 = ts1 - ts2;
        endDateTime = t + ts3;
        return;
    }
    if (t_timer_on == 0) {
        t_timer_on = 1;
        s->save(key, 1);
        s->save_time(start_key, t);
        endDateTime = t + ts1;
    }
}

bool WallClockWait::over() {
    ts = endDateTime - now();
    if (ts < ts4 && t_timer_on != 0) {
        ts = ts4;
        return true;
    }
    return false;
}

void WallClockWait::stop() {
    t_timer_on = 0;
    if (score* s = score::find(engine())) s->save(object().name(), 0);
}

void WallClockWait::note(const std::string& line) const {
    if (Log* log = engine().device().log) log->write(line);
}

}  // namespace nl
