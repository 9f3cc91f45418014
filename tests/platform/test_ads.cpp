// The desktop's simulated ad networks: loads that fill or fail after their time, the cards with
// their countdown and close button, the reward only for a video watched to its end, the second
// network's event messages, and ads dropped by their owner staying quiet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/simulated_ads.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace nl::ads {
namespace {

// Drives the simulated ad networks through a real engine, frame by frame, and checks what a game
// would see of them. A test calls make() with a mode, creates an ad, sets its callbacks, loads it
// and lets frames pass until the load has filled or failed. Shown ads are cards made of ordinary
// scene objects, so the tests find them by name and click them through the UI system. The first
// network answers through callbacks on the ad, the second through text messages to a named object.
// Both deliver in later frames, so a wait comes between an action and its check.
constexpr const char* kUnit = "nl-ads-pub-0123456789012345/0123456789";
const std::string kKey = std::string(80, 'a') + "-1b2C3";

// Takes the second network's messages on the object "receiver".
class Inbox : public Component, public AdEventReceiver {
public:
    // Kept in order of arrival, so a test can compare the whole sequence; it clears the list
    // between steps.
    std::vector<std::string> messages;
    void on_ad_event(const std::string& m) override { messages.push_back(m); }
};

class SimulatedAds : public ::testing::Test {
protected:
    // Called by the test and not by a SetUp, so that settings can be changed first. The device has
    // to be filled in before the engine is built on it.
    void make(SimulatedMode mode) {
        settings.mode = mode;
        device.clock = &clock;
        device.log = &log;
        device.system_language = [] { return std::string("English"); };
        // Reads the flag at the time of the call, so a change to online takes effect without a new
        // device.
        device.network_reachable = [this] { return online; };
        engine = std::make_unique<Engine>(*prefs, device);
        ui = std::make_unique<UiSystem>(*engine);
        engine->set_input_system(ui.get());
        networks = make_simulated_networks(*engine, settings);
    }
    ~SimulatedAds() override {
        // A test that never called make() has nothing to shut down.
        if (!engine) return;
        // Shutdown comes first, while the networks that may still own cards and ads in the engine
        // exist.
        engine->shutdown();
        networks.reset();
    }
    void wait(double secs) {
        // Rounds to the nearest whole frame: 0.05 seconds is 3 frames, 0.1 is 6. Without the added
        // half, a product just under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(secs * 60.0 + 0.5); ++i)
            engine->frame(1.0 / 60.0);
    }
    bool shown(const char* name) const {
        Object* o = engine->find(name);
        return o && o->active_in_hierarchy();
    }
    std::string text_of(const char* name) const {
        Object* o = engine->find(name);
        const Label* l = o ? o->get<Label>() : nullptr;
        // A missing object or label gives a text of its own, so it cannot pass for an empty label.
        return l ? l->text : "<no label>";
    }
    void close_ad() {
        Object* close = engine->find("ad_close");
        // A failed assertion here leaves this helper but not the calling test, which goes on to
        // its next line.
        ASSERT_NE(close, nullptr);
        ui->click(*close);
        // Gives the close callbacks and messages some frames to arrive before the caller checks
        // them.
        wait(0.1);
    }

    SimulatedSettings settings;
    bool online = true;
    // The engine and the networks use the members declared above them. Members are destroyed in
    // reverse order, so keep the clock, log, device and store ahead of the engine.
    ManualClock clock;
    Log log;
    Device device;
    std::unique_ptr<Prefs> prefs = make_memory_prefs();
    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<Networks> networks;
};

TEST(AdSettingsForm, UnitIdentifiersAndKeysAreCheckedForTheirForm) {
    // The accepted form is the prefix, 16 digits, a slash and 10 digits; each refused identifier
    // below breaks one part of it.
    EXPECT_TRUE(unit_id_well_formed(kUnit));
    EXPECT_FALSE(unit_id_well_formed("nl-ads-pub-012345678901234/0123456789"));   // 15 digits
    EXPECT_FALSE(unit_id_well_formed("xx-ads-pub-0123456789012345/0123456789"));  // prefix
    EXPECT_FALSE(unit_id_well_formed("nl-ads-pub-0123456789012345-0123456789"));  // no slash
    EXPECT_FALSE(unit_id_well_formed("nl-ads-pub-0123456789012345/012345678a"));
    EXPECT_TRUE(sdk_key_well_formed(kKey));
    // kKey has 86 characters, 80 letters and 6 more, and this one has 85. The next has the right
    // length but an underscore, which is refused although the hyphen in kKey is accepted.
    EXPECT_FALSE(sdk_key_well_formed(kKey.substr(1)));
    EXPECT_FALSE(sdk_key_well_formed(std::string(85, 'a') + "_"));
}

TEST_F(SimulatedAds, ALoadFillsAfterItsTimeOrFailsWithItsReason) {
    struct Case {
        SimulatedMode mode;
        bool online;
        const char* unit;
        const char* error;  // empty: fills
    };
    for (const Case c : {Case{SimulatedMode::simulated, true, kUnit, ""},
                         Case{SimulatedMode::failing, true, kUnit, "No fill"},
                         Case{SimulatedMode::simulated, false, kUnit, "Network error"},
                         Case{SimulatedMode::simulated, true, "bad", "Invalid request"}}) {
        SCOPED_TRACE(c.error);
        // From the second case on, the previous engine has to be shut down before make() replaces
        // it.
        if (engine) {
            engine->shutdown();
            networks.reset();
        }
        online = c.online;
        make(c.mode);
        auto ad = networks->first().create_interstitial(c.unit);
        std::vector<std::string> errors;
        ad->on_failed_to_load = [&](const AdError& e) { errors.push_back(e.message); };
        ad->load(AdRequest{});
        // Stops 0.05 seconds short of the load time. A failure takes as long as a fill, even for a
        // malformed unit or with no connection, so neither may have come yet.
        wait(settings.load_seconds - 0.05);
        EXPECT_FALSE(ad->is_loaded());
        EXPECT_TRUE(errors.empty());
        wait(0.1);
        EXPECT_EQ(ad->is_loaded(), std::string(c.error).empty());
        EXPECT_EQ(errors, std::string(c.error).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.error});
    }
}

TEST_F(SimulatedAds, WithNoNetworkNothingEverLoadsOrShows) {
    make(SimulatedMode::off);
    bool called = false;
    // With the networks off even this callback stays away, so a caller must not make its own start
    // depend on it.
    networks->first().initialize([&] { called = true; });
    auto banner = networks->first().create_banner(kUnit, AdSize::banner, AdPosition::bottom);
    auto video = networks->first().create_rewarded(kUnit);
    int events = 0;
    banner->on_loaded = [&] { ++events; };
    // Counted together with the loads: switched off means silence, not a failure report.
    banner->on_failed_to_load = [&](const AdError&) { ++events; };
    video->on_loaded = [&] { ++events; };
    banner->load(AdRequest{});
    video->load(AdRequest{});
    networks->second().set_sdk_key(kKey);
    networks->second().preload_interstitial();
    wait(5.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(video->is_loaded());
    EXPECT_FALSE(networks->second().interstitial_ready());
    networks->second().show_interstitial();
    EXPECT_FALSE(networks->full_screen_ad_showing());
    EXPECT_EQ(engine->find("ad_banner"), nullptr);
}

TEST_F(SimulatedAds, TheBannerStaysAtTheBottomOverEveryScene) {
    make(SimulatedMode::simulated);
    // The scene's rectangle covers the whole 720 by 1280 area, so it competes with the banner for
    // a click at the bottom.
    engine->register_scene(
        "a", [](Engine& e) { e.create("a_ui").add<UiRect>(Rect{0, 0, 720, 1280}, true); });
    engine->load_scene_now("a");
    auto banner = networks->first().create_banner(kUnit, AdSize::banner, AdPosition::bottom);
    int loaded = 0, opened = 0, closed = 0;
    banner->on_loaded = [&] { ++loaded; };
    banner->on_opening = [&] { ++opened; };
    banner->on_closed = [&] { ++closed; };
    banner->load(AdRequest{});
    wait(1.0);
    EXPECT_EQ(loaded, 1);
    // Loading the scene again creates its rectangle after the banner. The hit test below shows
    // that the banner outlives the change and stays on top whatever the order of creation.
    engine->load_scene_now("a");  // a scene built after the banner
    wait(0.1);
    const Vec2 bottom{360.0f, kScreenHeight - 10.0f};
    ASSERT_NE(ui->hit_test(bottom), nullptr);
    EXPECT_EQ(ui->hit_test(bottom)->name(), "ad_banner");
    EXPECT_EQ(banner->height_in_pixels(), kBannerHeight);
    // A click on the banner reports an opening and then a closing with no further input.
    ui->click(*engine->find("ad_banner"));
    wait(0.1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    // The banner lives as long as its owner's handle; dropping the handle takes the object out of
    // the scene.
    banner.reset();
    wait(0.1);
    EXPECT_EQ(engine->find("ad_banner"), nullptr);
}

TEST_F(SimulatedAds, AVideoEarnsWhenItsCountdownHasRunOutAndStaysUntilClosed) {
    // Has to be set before make(), which passes the settings to the networks.
    settings.video_seconds = 3.0;
    make(SimulatedMode::simulated);
    auto video = networks->first().create_rewarded(kUnit);
    int opened = 0, earned = 0, closed = 0;
    video->on_opening = [&] { ++opened; };
    video->on_user_earned_reward = [&](const Reward& r) {
        ++earned;
        EXPECT_GT(r.amount, 0.0);
    };
    video->on_closed = [&] { ++closed; };
    video->load(AdRequest{});
    wait(1.0);
    ASSERT_TRUE(video->is_loaded());
    video->show();
    EXPECT_TRUE(networks->full_screen_ad_showing());
    EXPECT_TRUE(shown("ad_close")) << "the close button is there from the start";
    EXPECT_TRUE(log.contains("Ad shown: first network rewarded video"));
    wait(0.1);
    EXPECT_EQ(opened, 1);
    // After 0.1 of 3 seconds, 2.9 are left; the countdown rounds up and still says 0:03.
    EXPECT_EQ(text_of("ad_countdown"), "Reward in 0:03");
    // Brings the time to 2.9 seconds, just before the reward; the next wait brings it to 3.1, just
    // after.
    wait(2.8);
    EXPECT_EQ(earned, 0);
    wait(0.2);
    EXPECT_EQ(earned, 1);
    // The reward neither closes the card nor comes again, however long the card stays open.
    wait(10.0);
    EXPECT_TRUE(networks->full_screen_ad_showing()) << "stays until closed";
    EXPECT_EQ(closed, 0);
    close_ad();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(earned, 1);
    EXPECT_FALSE(networks->full_screen_ad_showing());
    EXPECT_FALSE(video->is_loaded()) << "a video is shown once";
    EXPECT_TRUE(log.contains("Ad closed: first network rewarded video, after its reward"));
}

TEST_F(SimulatedAds, AVideoClosedEarlyEarnsNothing) {
    make(SimulatedMode::simulated);
    auto video = networks->first().create_rewarded(kUnit);
    int earned = 0, closed = 0;
    video->on_user_earned_reward = [&](const Reward&) { ++earned; };
    video->on_closed = [&] { ++closed; };
    video->load(AdRequest{});
    wait(1.0);
    video->show();
    // The video time is left at its default here, and 29 seconds fall short of it.
    wait(29.0);
    close_ad();
    // Time for a late reward to show up: closing has to end the countdown, not just hide the card.
    wait(5.0);
    EXPECT_EQ(earned, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.contains("Ad closed: first network rewarded video, early: no reward"));
}

TEST_F(SimulatedAds, AnInterstitialClosesItselfAfterItsCountdownAndOneAdShowsAtATime) {
    make(SimulatedMode::simulated);
    auto first = networks->first().create_interstitial(kUnit);
    auto video = networks->first().create_rewarded(kUnit);
    int closed = 0;
    std::vector<std::string> failed;
    first->on_closed = [&] { ++closed; };
    video->on_failed_to_show = [&](const AdError& e) { failed.push_back(e.message); };
    first->load(AdRequest{});
    video->load(AdRequest{});
    wait(1.0);
    first->show();
    EXPECT_TRUE(shown("ad_close"));
    video->show();  // refused: the interstitial is on the screen
    wait(0.1);
    EXPECT_EQ(failed, std::vector<std::string>{"another ad is on the screen"});
    // The refused video keeps its load, so its owner can show it later without loading again.
    EXPECT_TRUE(video->is_loaded());
    // With the 0.1 above this is 0.2 seconds before the countdown ends, and the next wait goes 0.2
    // past it.
    wait(settings.interstitial_seconds - 0.3);
    EXPECT_EQ(closed, 0);
    wait(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(networks->full_screen_ad_showing());
    EXPECT_FALSE(first->is_loaded());
    EXPECT_TRUE(log.contains("Ad closed: first network interstitial"));
}

TEST_F(SimulatedAds, TheSecondNetworkSendsItsEventsToTheNamedObjectInTheNextFrame) {
    make(SimulatedMode::simulated);
    Inbox& inbox = engine->create("receiver").add<Inbox>();
    SecondNetwork& net = networks->second();
    net.set_sdk_key(kKey);
    net.initialize();
    net.preload_interstitial();
    net.load_rewarded_interstitial();
    // The receiver is named after both loads were asked for and still gets their results, because
    // these are sent when a load finishes.
    net.set_event_receiver("receiver");
    wait(1.0);
    EXPECT_EQ(inbox.messages, (std::vector<std::string>{"LOADEDINTER", "LOADEDREWARDED"}));
    ASSERT_TRUE(net.interstitial_ready());
    inbox.messages.clear();
    net.show_interstitial();
    EXPECT_TRUE(inbox.messages.empty()) << "never from inside the call";
    wait(0.05);
    EXPECT_EQ(inbox.messages, std::vector<std::string>{"DISPLAYEDINTER"});
    close_ad();
    EXPECT_EQ(inbox.messages, (std::vector<std::string>{"DISPLAYEDINTER", "HIDDENINTER"}));
    // Showing uses up the loaded ad, and no other is fetched until preload_interstitial() is
    // called again.
    EXPECT_FALSE(net.interstitial_ready()) << "the game preloads the next";

    // A key of the wrong form: the loads fail.
    net.set_sdk_key("short");
    net.preload_interstitial();
    // Clearing after the call is harmless because the failure, like a fill, is sent in a later
    // frame.
    inbox.messages.clear();
    wait(1.0);
    ASSERT_EQ(inbox.messages.size(), 1u);
    EXPECT_TRUE(inbox.messages[0].starts_with("LOADINTERFAILED"));
}

TEST_F(SimulatedAds, AnAdItsOwnerDroppedSendsNothing) {
    make(SimulatedMode::simulated);
    // Declared outside the block below, so the callbacks' reference to it stays valid after the
    // ads are gone.
    int events = 0;
    {
        auto ad = networks->first().create_interstitial(kUnit);
        ad->on_failed_to_load = [&](const AdError&) { ++events; };
        ad->load(AdRequest{});
        auto video = networks->first().create_rewarded(kUnit);
        video->on_loaded = [&] { ++events; };
        video->load(AdRequest{});
        wait(1.0);
        // The one event is the video's load. The interstitial filled as well, but it has a
        // callback for failure only.
        ASSERT_EQ(events, 1);
        video->on_closed = [&] { ++events; };
        video->show();
        wait(0.1);
    }
    // Dropping the video leaves its card on the screen, where it still blocks other ads until
    // closed. The close then has no owner to tell, so the count stays at 1.
    close_ad();  // the card outlives its video
    wait(1.0);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(networks->full_screen_ad_showing());
}

TEST_F(SimulatedAds, ACardInJapaneseSpeaksJapanese) {
    make(SimulatedMode::simulated);
    // Changed after make(), so the card has to take the language from the device when it is built,
    // not from a copy made at the start.
    device.system_language = [] { return std::string("Japanese"); };
    auto ad = networks->first().create_interstitial(kUnit);
    ad->load(AdRequest{});
    wait(1.0);
    ad->show();
    wait(0.1);
    EXPECT_EQ(text_of("ad_countdown"), "あと 5 秒");
    EXPECT_EQ(text_of("ad_badge"), "広告");
}

}  // namespace
}  // namespace nl::ads
