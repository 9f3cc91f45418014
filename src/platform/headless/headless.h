// The platform of runs without a window (tests and scripted runs): a wall clock that moves with
// game time in fixed frames of 1/60 s, device answers the caller sets, and outside addresses
// that are only written to the log.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device.h"
#include "platform/engine.h"

namespace nl {

inline constexpr int kHeadlessFrameRate = 60;
inline constexpr double kHeadlessFrameSeconds = 1.0 / kHeadlessFrameRate;

// A manual wall clock moved in whole frames. A frame is not a whole number of ticks, so the
// remainder is carried: 60 frames are exactly one second however long the run.
class FrameClock {
public:
    explicit FrameClock(Ticks start = 0) : clock_(start) {}
    Clock& clock() { return clock_; }
    Ticks now() const { return clock_.now(); }
    void set(Ticks t) { clock_.set(t); }
    void advance_frames(std::int64_t frames);
    // Rounded to the nearest tick; negative seconds move the clock back.
    void advance_seconds(double seconds);

private:
    ManualClock clock_;
    std::int64_t carry_ = 0;  // in 1/60 ticks
};

// What a headless device answers; changing them takes effect at the next question.
struct HeadlessAnswers {
    std::string language = "English";
    bool network = true;
};

// The text logged for an outside address, the same whether or not it is really opened.
std::string open_url_log_line(const std::string& url);

// A device for a headless run (no audio: the app adds its own). `clock`, `answers` and `log`
// must outlive it.
Device make_headless_device(FrameClock& clock, const HeadlessAnswers& answers, Log& log,
                            std::string data_dir);

// One frame of 1/60 s. The wall clock moves first, so the frame sees the time it runs at.
void run_headless_frame(Engine& e, FrameClock& clock);

}  // namespace nl
