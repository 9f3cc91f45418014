// The ad controller as the state object and the loading scenes reach it: it sits above them
// (`koukoku_m` in timers_ads, on the persistent object "score"), so they see only this face of
// it: object.get<AdNetworks>().
#pragma once

namespace nl {

class AdNetworks {
public:
    // The first network's interstitial.
    virtual void InterstitialShow() = 0;
    // The second network: its set-up, which the state object asks for when it first becomes
    // active, and its interstitial.
    virtual void second_network_setup() = 0;
    virtual void second_network_show_interstitial() = 0;

protected:
    ~AdNetworks() = default;
};

}  // namespace nl
