// The two advertising networks, as the game uses them. A phone port implements these with the
// networks' own SDKs; the desktop build has simulated networks that draw their ads with the UI
// toolkit (platform/ads/).
//
// Every event is delivered on the main loop, during a frame, never from inside the call that
// caused it. An ad object that is destroyed (its owner drops it) receives no further events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nl::ads {

// An ad request with no targeting: the game asks for nothing in particular.
struct AdRequest {};

struct AdError {
    std::string message;
};

// What the network says a watched video is worth; the game logs it and pays its own amount.
struct Reward {
    double amount = 0.0;
    std::string type;
};

enum class AdSize { banner };       // the network's standard banner
enum class AdPosition { bottom };   // anchored at the bottom edge of the screen

// --- the first network

class BannerView {
public:
    virtual ~BannerView() = default;
    std::function<void()> on_loaded;
    std::function<void(const AdError&)> on_failed_to_load;
    std::function<void()> on_opening;  // the player opened the banner's ad
    std::function<void()> on_closed;   // and came back
    virtual void load(const AdRequest& request) = 0;
    // Takes the banner off the screen for good.
    virtual void destroy() = 0;
    virtual float height_in_pixels() const = 0;
    virtual float width_in_pixels() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    std::function<void(const AdError&)> on_failed_to_load;
    std::function<void()> on_closed;
    virtual void load(const AdRequest& request) = 0;
    virtual bool is_loaded() const = 0;
    // Shows the loaded ad over everything; does nothing when none is loaded.
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    std::function<void()> on_loaded;
    std::function<void()> on_opening;
    std::function<void(const AdError&)> on_failed_to_show;
    std::function<void(const Reward&)> on_user_earned_reward;
    std::function<void()> on_closed;
    virtual void load(const AdRequest& request) = 0;
    virtual bool is_loaded() const = 0;
    virtual void show() = 0;
};

class FirstNetwork {
public:
    virtual ~FirstNetwork() = default;
    // `done` runs once the network is ready; nothing waits for it.
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::unique_ptr<BannerView> create_banner(std::string_view unit_id, AdSize size,
                                                      AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> create_interstitial(std::string_view unit_id) = 0;
    virtual std::unique_ptr<RewardedAd> create_rewarded(std::string_view unit_id) = 0;
};

// --- the second network: one interstitial and one rewarded interstitial, managed by the
// network itself; it reports what happens as event messages to a named scene object.

class SecondNetwork {
public:
    virtual ~SecondNetwork() = default;
    virtual void set_sdk_key(std::string_view key) = 0;
    virtual void initialize() = 0;
    virtual void preload_interstitial() = 0;
    virtual void load_rewarded_interstitial() = 0;
    // The scene object whose AdEventReceiver components get the event messages.
    virtual void set_event_receiver(std::string object_name) = 0;
    virtual bool interstitial_ready() const = 0;
    virtual void show_interstitial() = 0;
};

// A component that takes the second network's event messages on the receiving object.
class AdEventReceiver {
public:
    virtual ~AdEventReceiver() = default;
    virtual void on_ad_event(const std::string& message) = 0;
};

class Networks {
public:
    virtual ~Networks() = default;
    virtual FirstNetwork& first() = 0;
    virtual SecondNetwork& second() = 0;
    // An interstitial or a video covers the game right now.
    virtual bool full_screen_ad_showing() const = 0;
};

// The banner's strip at the bottom of the 720 x 1280 screen; layouts keep their buttons above.
inline constexpr float kBannerHeight = 100.0f;

}  // namespace nl::ads
