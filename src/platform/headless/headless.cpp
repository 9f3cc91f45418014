/*
 * Steps a manual clock and the engine together, and builds a device whose outside actions only
 * leave log lines.
 */
#include "platform/headless/headless.h"

#include <cmath>

#include "platform/share.h"

namespace nl {

void FrameClock::advance_frames(std::int64_t frames) {
    // At 100 ticks a second, three frames would move the clock 1, 2 and 2 ticks, carrying 40, 20
    // and 0 sixtieths: exactly 5 ticks.
    carry_ += frames * kTicksPerSecond;
    const std::int64_t whole = carry_ / kHeadlessFrameRate;
    carry_ -= whole * kHeadlessFrameRate;
    clock_.advance(whole);
}

void FrameClock::advance_seconds(double seconds) {
    // Leaves carry_ alone, so the fraction owed from earlier frames is kept.
    clock_.advance(
        static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond))));
}

std::string open_url_log_line(const std::string& url) {
    return "Open URL " + url;
}

Device make_headless_device(FrameClock& clock, const HeadlessAnswers& answers, Log& log,
                            std::string data_dir) {
    Device d;
    d.clock = &clock.clock();
    d.log = &log;
    d.data_dir = std::move(data_dir);
    d.system_language = [&answers] { return answers.language; };
    d.network_reachable = [&answers] { return answers.network; };
    d.open_url = [&log](const std::string& url) { log.write(open_url_log_line(url)); };
    d.share = [&log](const ShareRequest& r) { log.write(share_log_line(r)); };
    return d;
}

void run_headless_frame(Engine& e, FrameClock& clock) {
    clock.advance_frames(1);
    e.frame(kHeadlessFrameSeconds);
}

}  // namespace nl
