#include "timers_ads/tes_timer2.h"

#include "aquarium/haichi.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/saved_keys.h"
#include "state/score.h"

namespace nl {

namespace {
Ticks now_ticks(const Engine& e) {
    const Clock* c = e.device().clock;
    return c ? c->now() : 0;
}
}  // namespace

void tes_timer2::on_start() {
    score_ = score::find(engine());
    label = object().get<Label>();
}

void tes_timer2::time_serch() {
    // Again here: the display may have been shown this very frame, before its first step.
    score_ = score::find(engine());
    label = object().get<Label>();
    if (!score_) return;
    tim = static_cast<int>(score_->sl_time);
    ts1 = static_cast<Ticks>(tim) * kTicksPerSecond;
    const Prefs& prefs = engine().prefs();
    t_timer_on = prefs.get_int(keys::t_timer_on);
    const Ticks now = now_ticks(engine());
    startDateTime = now;
    note("t1");
    if (t_timer_on == 1) {
        note("t3");
        t_timer_on = 2;
        datetimeString = prefs.get_text(keys::startDateTime);
        const std::optional<Ticks> old = ticks_from_text(datetimeString);
        if (!old || !reachable_instant(*old)) {
            // Only this timer writes the text. When it is damaged, or names a time no clock
            // shows, nobody knows how long is left, and the player should not wait a second
            // two hours for it: the cooldown is over at the next frame.
            note("startDateTime: saved text \"" + datetimeString +
                 "\" is not a tick count; the cooldown ends now");
            endDateTime = now - 1;
            end_utc_ = utc_ticks(now, utc_offset_seconds(now)) - 1;
            return;
        }
        oldDateTime = *old;
        // Real time, not the difference of two local times: two hours are two hours across a
        // daylight-saving change or a move to another zone.
        ts2 = keys::real_elapsed(prefs, keys::startDateTime, oldDateTime, now);
        ts3 = ts1 - ts2;
        endDateTime = now + ts3;
        end_utc_ = utc_ticks(now, utc_offset_seconds(now)) + ts3;
        return;
    }
    if (t_timer_on == 0) {
        note("t2");
        start_new(now);
    }
}

void tes_timer2::start_new(Ticks now) {
    t_timer_on = 1;
    score_->save(keys::t_timer_on, 1);
    score_->save_time(keys::startDateTime, now);
    endDateTime = now + ts1;
    end_utc_ = utc_ticks(now, utc_offset_seconds(now)) + ts1;
}

void tes_timer2::on_frame() {
    const Ticks now = now_ticks(engine());
    ts = end_utc_ - utc_ticks(now, utc_offset_seconds(now));
    if (ts < ts4) {
        ts = ts4;
        if (haichi_) haichi_->timmer_eff();
    }
    if (label) label->text = remaining_time_label(ts);
}

void tes_timer2::note(const std::string& line) const {
    if (Log* log = engine().device().log) log->write(line);
}

}  // namespace nl
