// The ad controller on the persistent object "score": it owns the first network's banner,
// interstitial and rewarded video, shows them when asked, and pays a watched video's reward in
// the frame after the network reports it. The state object and the loading scenes reach it
// through AdNetworks, for the second network too.
#pragma once

#include <memory>

#include "platform/ads.h"
#include "platform/engine.h"
#include "state/ad_networks.h"

namespace nl {

class koukoku_m : public Component, public AdNetworks {
public:
    static constexpr int kVideoReward = 10000;

    std::unique_ptr<ads::BannerView> bannerView;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    std::unique_ptr<ads::RewardedAd> rewardedAd;
    int reShowCount = 0;
    int reShowCount2 = 0;
    bool housyu = false;  // a reward was earned and is not yet paid

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    void RequestBanner();
    void RequestInterstitial();
    void RequestReward();
    void CreateAndLoadRewardedAd();
    // Shows the interstitial; while none is loaded, looks again every 0.1 s, ten more times.
    void InterstitialShow() override;
    // Shows the rewarded video and mutes the game; while none is loaded, looks again every
    // 0.1 s as long as the network can be reached, ten more times.
    void UserChoseToWatchAd();
    void dest();
    void dest_inter();

    // The second network, set up for the state object when it first becomes active (its events
    // go to score.onAdEventReceived), and its interstitial.
    void second_network_setup() override;
    void second_network_show_interstitial() override;

private:
    void rec();
    Sequence _waitConnectReward();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const ads::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleOnAdFailedToLoad(const ads::AdError& error);
    void HandleOnAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const ads::AdError& error);
    void HandleUserEarnedReward(const ads::Reward& reward);
    void HandleRewardedAdClosed();

    void pay_reward();
    ads::FirstNetwork* network() const;
    void log(const std::string& line) const;
};

}  // namespace nl
