#include "timers_ads/koukoku_m.h"

#include "platform/device.h"

namespace nl {

namespace {
void note(Engine& e, const char* line) {
    if (Log* log = e.device().log) log->write(line);
}
}  // namespace

void koukoku_m::on_create() {
    engine().keep_across_scenes(object());
    reShowCount = 0;
    reShowCount2 = 0;
}

void koukoku_m::InterstitialShow() {
    note(engine(), kInterstitialLine);
}

void koukoku_m::second_network_show_interstitial() {
    note(engine(), kSecondInterstitialLine);
}

void koukoku_m::second_network_setup() {
    note(engine(), kSecondSetupLine);
}

}  // namespace nl
