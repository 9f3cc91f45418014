// The ad controller on the persistent object "score".
//
// For now the ad networks are not in the game: every call below only writes what it would do
// to the debug log. This is the seam the ad networks fill; callers already call it where and
// when the game shows ads.
#pragma once

#include "platform/engine.h"
#include "state/ad_networks.h"

namespace nl {

class koukoku_m : public Component, public AdNetworks {
public:
    int reShowCount = 0;
    int reShowCount2 = 0;
    bool housyu = false;

    void on_create() override;

    // Shows the first network's interstitial.
    void InterstitialShow() override;
    // Shows the second network's interstitial.
    void second_network_show_interstitial() override;

    // Sets up the second network; the state object calls it when it first becomes active.
    void second_network_setup() override;

    // The debug-log lines the calls above write until the networks are in.
    static constexpr const char* kInterstitialLine = "ad: first network interstitial shown";
    static constexpr const char* kSecondInterstitialLine = "ad: second network interstitial shown";
    static constexpr const char* kSecondSetupLine = "ad: second network set up";
};

}  // namespace nl
