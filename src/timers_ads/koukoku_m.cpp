/*
 * Keeps ads ready and shows them on request. Each request builds an ad object, attaches its
 * handlers and loads it; an interstitial or rewarded video that closes leads to a new request.
 * Showing is a separate path that looks again until an ad is loaded or its tries run out. A reward
 * passes from the network's event to the game through housyu, which on_frame reads.
 */
#include "timers_ads/koukoku_m.h"

#include <charconv>
#include <cmath>

#include "aquarium/haichi.h"
#include "platform/device.h"
#include "state/ad_sound.h"
#include "state/saved_keys.h"
#include "state/score.h"
#include "timers_ads/ad_settings.h"
#include "timers_ads/douga_m.h"
#include "timers_ads/tes_timer7.h"

namespace nl {

namespace {

// A double in its shortest form: 10 for 10.0, 2.5 for 2.5.
std::string shortest(double v) {
    // A double takes at most 24 characters in this form, so 32 leave room. to_chars writes no
    // terminator, so the string is built from both ends.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string whole(float v) {
    // lround takes halves away from zero: 49.5 gives 50.
    return std::to_string(std::lround(v));
}

}  // namespace

void koukoku_m::on_create() {
    engine().keep_across_scenes(object());
    reShowCount = 0;
    reShowCount2 = 0;
}

void koukoku_m::on_start() {
    ads::FirstNetwork* net = network();
    if (!net) return;
    // Nothing waits for the network to be ready; its requests queue until it is.
    net->initialize([] {});
    RequestBanner();
    RequestReward();
    RequestInterstitial();
}

ads::FirstNetwork* koukoku_m::network() const {
    ads::Networks* n = engine().device().ads;
    return n ? &n->first() : nullptr;
}

void koukoku_m::log(const std::string& line) const {
    if (Log* l = engine().device().log) l->write(line);
}

void koukoku_m::RequestBanner() {
    ads::FirstNetwork* net = network();
    if (!net) return;
    if (bannerView) bannerView->destroy();
    bannerView = net->create_banner(ad_settings::banner_unit(), ads::AdSize::banner,
                                    ads::AdPosition::bottom);
    // The handlers go on before load, so an event that arrives during that call already has its
    // receiver. They capture this, and on_create keeps the object across scenes.
    bannerView->on_loaded = [this] { HandleAdLoaded(); };
    bannerView->on_failed_to_load = [this](const ads::AdError& e) { HandleAdFailedToLoad(e); };
    bannerView->on_opening = [this] { HandleAdOpened(); };
    bannerView->on_closed = [this] { HandleAdClosed(); };
    bannerView->load(ads::AdRequest{});
}

void koukoku_m::RequestInterstitial() {
    ads::FirstNetwork* net = network();
    if (!net) return;
    interstitial = net->create_interstitial(ad_settings::interstitial_unit());
    interstitial->on_failed_to_load = [this](const ads::AdError& e) {
        HandleOnAdFailedToLoad(e);
    };
    interstitial->on_closed = [this] { HandleOnAdClosed(); };
    interstitial->load(ads::AdRequest{});
}

void koukoku_m::RequestReward() {
    ads::FirstNetwork* net = network();
    if (!net) return;
    rewardedAd = net->create_rewarded(ad_settings::rewarded_unit());
    rewardedAd->on_loaded = [this] { HandleRewardedAdLoaded(); };
    rewardedAd->on_opening = [this] { HandleRewardedAdOpening(); };
    rewardedAd->on_failed_to_show = [this](const ads::AdError& e) {
        HandleRewardedAdFailedToShow(e);
    };
    rewardedAd->on_user_earned_reward = [this](const ads::Reward& r) {
        HandleUserEarnedReward(r);
    };
    rewardedAd->on_closed = [this] { HandleRewardedAdClosed(); };
    rewardedAd->load(ads::AdRequest{});
}

void koukoku_m::CreateAndLoadRewardedAd() {
    RequestReward();
}

void koukoku_m::InterstitialShow() {
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
        reShowCount = 0;
    } else if (reShowCount <= 9) {
        // The first call finds 0 here and schedules another. This goes on until the counter is 10,
        // at the eleventh call about a second later, which gives up and clears the counter for the
        // next request.
        invoke(&koukoku_m::InterstitialShow, 0.1);
        ++reShowCount;
    } else {
        reShowCount = 0;
    }
}

void koukoku_m::UserChoseToWatchAd() {
    if (rewardedAd && rewardedAd->is_loaded()) {
        rewardedAd->show();
        mute_for_ad(engine());
        reShowCount2 = 0;
    } else if (reShowCount2 <= 9) {
        // The counter goes up only inside the sequence, after its wait and its network check, so a
        // try that finds no network does not use one up.
        start(_waitConnectReward());
    } else {
        reShowCount2 = 0;
    }
}

Sequence koukoku_m::_waitConnectReward() {
    co_await seconds(0.1);
    const Device& d = engine().device();
    // A device without a reachability function counts as connected. The counter rises before the
    // call because UserChoseToWatchAd decides by it whether to start another sequence: 9 becomes
    // 10, and that call is the last.
    if (!d.network_reachable || d.network_reachable()) {
        ++reShowCount2;
        UserChoseToWatchAd();
        co_return;
    }
    // The retries are not reset here: the next try has fewer left.
    restore_after_ad(engine());
    if (auto* h = engine().find_component<haichi>("Main Camera")) {
        if (h->config_ui) h->config_ui->set_active(false);
        if (h->tushin_ui) h->tushin_ui->set_active(true);
    }
}

void koukoku_m::dest() {
    if (bannerView) bannerView->destroy();
}

void koukoku_m::dest_inter() {
    if (interstitial) interstitial->destroy();
}

void koukoku_m::rec() {
    RequestInterstitial();
}

void koukoku_m::second_network_setup() {
    ads::Networks* n = engine().device().ads;
    if (!n) return;
    ads::SecondNetwork& second = n->second();
    second.set_sdk_key(ad_settings::sdk_key());
    second.initialize();
    second.preload_interstitial();
    second.load_rewarded_interstitial();
    second.set_event_receiver("score");
}

void koukoku_m::second_network_show_interstitial() {
    if (ads::Networks* n = engine().device().ads) n->second().show_interstitial();
}

void koukoku_m::on_frame() {
    if (housyu) pay_reward();
}

// Earned events that came since the last frame are paid once.
void koukoku_m::pay_reward() {
    // Cleared before the early returns, so a reward is handled in one frame and not tried again.
    housyu = false;
    score* s = score::find(engine());
    if (!s) return;
    // The points depend on the score object alone: without a timer in the scene, or with the count
    // at 0, they are still paid and the count stays as it is.
    s->add_points(kVideoReward);
    Object* button = engine().find("more_game");
    auto* timer = button ? button->get<tes_timer7>() : nullptr;
    if (!timer || timer->douga_nokori == 0) return;
    // The zero check above keeps the count from going negative. From 2 to 1, keisan starts this
    // timer's refill wait; from 1 to 0 it stops that wait, raises the cover and starts the cover's
    // own.
    timer->douga_nokori -= 1;
    s->save(keys::douga_nokori, timer->douga_nokori);
    if (auto* m = button->get<douga_m>()) m->keisan();
}

// --- the first network's events

void koukoku_m::HandleAdLoaded() {
    log("HandleAdLoaded event received");
    log("Ad Height: " + whole(bannerView->height_in_pixels()) +
        ", width: " + whole(bannerView->width_in_pixels()));
}

void koukoku_m::HandleAdFailedToLoad(const ads::AdError& error) {
    log("HandleFailedToReceiveAd event received with message: " + error.message);
}

void koukoku_m::HandleAdOpened() {
    log("HandleAdOpened event received");
}

void koukoku_m::HandleAdClosed() {
    log("HandleAdClosed event received");
}

void koukoku_m::HandleOnAdFailedToLoad(const ads::AdError& error) {
    log("HandleFailedToReceiveAd event received with message: " + error.message);
    RequestInterstitial();
    restore_after_ad(engine());
}

void koukoku_m::HandleOnAdClosed() {
    log("HandleAdClosed event received");
    if (interstitial) interstitial->destroy();
    restore_after_ad(engine());
    // The new request waits 0.1 s because rec replaces the interstitial, the very object whose
    // on_closed is running now.
    invoke(&koukoku_m::rec, 0.1);
}

void koukoku_m::HandleRewardedAdLoaded() {
    log("HandleRewardedAdLoaded event received");
}

void koukoku_m::HandleRewardedAdOpening() {
    log("HandleRewardedAdOpening event received");
}

void koukoku_m::HandleRewardedAdFailedToShow(const ads::AdError& error) {
    log("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void koukoku_m::HandleUserEarnedReward(const ads::Reward& reward) {
    log("HandleRewardedAdRewarded event received for " + shortest(reward.amount) + " " +
        reward.type);
    housyu = true;
}

void koukoku_m::HandleRewardedAdClosed() {
    log("HandleRewardedAdClosed event received");
    CreateAndLoadRewardedAd();
    restore_after_ad(engine());
}

}  // namespace nl
