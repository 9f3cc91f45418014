/*
 * Runs a wait that goes on while the game is closed, by saving its start instant and working out
 * the remainder from the clock. start_or_resume sets the end, over() then measures against it, and
 * stop() clears the running mark so that a later call begins afresh. The end is also held in UTC,
 * so a zone change does not alter the countdown.
 */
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

WallClockWait::Stored WallClockWait::stored_under_name() const {
    return {object().name(), keys::timer_start(object().name()), true};
}

void WallClockWait::end_at(Ticks local_now, Ticks span) {
    endDateTime = local_now + span;
    end_utc_ = utc_ticks(local_now, utc_offset_seconds(local_now)) + span;
}

WallClockWait::Begun WallClockWait::start_or_resume(double seconds, const Stored& where) {
    // Again here: the timer may have been shown this very frame, before its first step.
    label = object().get<Label>();
    score* s = score::find(engine());
    if (!s) return Begun::nothing;
    // Fractions of a second are dropped: 90.7 becomes 90.
    tim = static_cast<int>(seconds);
    ts1 = static_cast<Ticks>(tim) * kTicksPerSecond;
    const Prefs& prefs = engine().prefs();
    t_timer_on = prefs.get_int(where.running);
    const Ticks t = now();
    startDateTime = t;
    if (t_timer_on == 1) {
        // Only memory gets 2, marking a resumed wait; the store keeps 1, so the next run resumes
        // as well.
        t_timer_on = 2;
        datetimeString = prefs.get_text(where.start);
        const std::optional<Ticks> old = ticks_from_text(datetimeString);
        if (!old || !reachable_instant(*old)) {
            note(where.start + ": saved text \"" + datetimeString +
                 "\" is not a tick count; the wait ends now");
            // An end one tick in the past makes the remaining time negative at once.
            end_at(t, -1);
            return Begun::resumed;
        }
        oldDateTime = *old;
        ts2 = keys::real_elapsed(prefs, where.start, oldDateTime, t);
        // A clock set back 10 s before the start would stretch a 60 s wait to 70 s; restarting
        // makes it 60 s again.
        if (ts2 < 0 && where.clock_back_restarts) {
            note(where.start + ": the wait started after now; it runs from now");
            oldDateTime = t;
            s->save_time(where.start, t);
            ts2 = 0;
        }
        // With 7200 s to wait and 3000 s gone, 4200 s remain; a longer absence gives a negative
        // remainder.
        ts3 = ts1 - ts2;
        end_at(t, ts3);
        return Begun::resumed;
    }
    if (t_timer_on == 0) {
        t_timer_on = 1;
        s->save(where.running, 1);
        s->save_time(where.start, t);
        end_at(t, ts1);
        return Begun::started;
    }
    return Begun::nothing;
}

void WallClockWait::count_down() {
    const Ticks t = now();
    ts = end_utc_ - utc_ticks(t, utc_offset_seconds(t));
}

bool WallClockWait::over() {
    count_down();
    // An idle timer never reports the end; a running one keeps reporting it until stop() is
    // called.
    if (ts < ts4 && t_timer_on != 0) {
        ts = ts4;
        return true;
    }
    return false;
}

// The saved start stays behind, and the next fresh start overwrites it.
void WallClockWait::stop(const std::string& running) {
    t_timer_on = 0;
    if (score* s = score::find(engine())) s->save(running, 0);
}

void WallClockWait::note(const std::string& line) const {
    if (Log* log = engine().device().log) log->write(line);
}

}  // namespace nl
