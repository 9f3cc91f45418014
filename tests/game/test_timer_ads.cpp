// The ad controller and the second network's events on the real main scene with the simulated
// networks: the video button's reward, the retries, the cooldown ended by an ad, the sound
// around ads, no connection, and networks that fail or are not there.
#include <gtest/gtest.h>

#include <climits>

#include "platform/ads.h"
#include "test_aquarium_support.h"
#include "timers_ads/ad_settings.h"
#include "timers_ads/tes_timer7.h"

namespace nl::tests {
namespace {

class Ads : public Aquarium {
protected:
    // The settings take effect when a test starts the game, so a test may still change them before
    // that. With a video of 3 s, a wait of 3.1 s earns the reward and 2 s does not.
    Ads() {
        with_ad_controller = true;
        setup.ads.video_seconds = 3.0;
        // Every clip lasts 2 s; the volume starts on.
    }
    koukoku_m& ads() { return part<koukoku_m>(*find("score")); }
    ads::Networks& networks() { return *app->device().ads; }
    int left() { return part<tes_timer7>(*find_any("more_game")).douga_nokori; }
    float volume() { return app->audio().master_volume(); }
    bool ad_on_screen() { return networks().full_screen_ad_showing(); }
    // The frame after the click lets the close event be handled before the caller checks the sound
    // or the log.
    void close_ad() {
        click("ad_close");
        frames(1);
    }
    // Start, and give the networks time to fill.
    void start_loaded() {
        start();
        wait(1.0);
    }
    // Writes a save whose cooldown began ten minutes ago and is still running. It has to be called
    // before the start, because the game reads these keys when it loads.
    void cooling_down() {
        prefs->set_int("timmer_on", 1);
        prefs->set_int("t_timer_on", 1);
        prefs->set_text("startDateTime", ticks_to_text(clock.now() - 10 * kMinute));
    }
};

TEST_F(Ads, AWatchedVideoPays10000AndUsesOneVideoWithTheSoundOffMeanwhile) {
    prefs->set_int("score_point", 500);
    start_loaded();
    ASSERT_TRUE(ads().rewardedAd && ads().rewardedAd->is_loaded());
    click("more_game");
    frames(1);
    EXPECT_TRUE(ad_on_screen());
    EXPECT_EQ(volume(), 0.0f);
    // Passes the 3 s at which the reward is earned: 500 + 10000 = 10500. The 10 in the logged
    // event is the network's own amount and does not set what is paid.
    wait(3.1);
    EXPECT_EQ(state().score_point, 10500);
    EXPECT_EQ(prefs->get_int("score_point"), 10500);
    EXPECT_EQ(left(), 1);
    EXPECT_TRUE(ad_on_screen()) << "the video stays until closed";
    EXPECT_TRUE(log.contains("HandleRewardedAdRewarded event received for 10 reward"));
    close_ad();
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_TRUE(log.contains("HandleRewardedAdClosed event received"));
    // A new video is loading; the next one closed early earns nothing.
    wait(1.0);
    // Closed after 2 of the 3 s. The wait that follows goes past the moment the reward would have
    // come, so a late payment would show.
    click("more_game");
    wait(2.0);
    close_ad();
    wait(2.0);
    EXPECT_EQ(state().score_point, 10500);
    EXPECT_EQ(left(), 1);
    EXPECT_EQ(volume(), 1.0f);
}

TEST_F(Ads, TwoEarnedEventsBeforeTheNextFrameGrantOnce) {
    prefs->set_int("score_point", 0);
    start_loaded();
    const ads::Reward r{10.0, "reward"};
    // The event only notes that a reward is due, and the next frame pays it. Two events before
    // that frame therefore pay once, and the further frames pay nothing more.
    ads().rewardedAd->on_user_earned_reward(r);
    ads().rewardedAd->on_user_earned_reward(r);
    frames(1);
    EXPECT_EQ(state().score_point, 10000);
    EXPECT_EQ(left(), 1);
    frames(5);
    EXPECT_EQ(state().score_point, 10000);
}

TEST_F(Ads, TheRewardIsPaidAtACountOf0AndNeverOverflowsThePoints) {
    prefs->set_int("st_start01_douga", 1);
    prefs->set_int("douga_nokori", 0);
    // Adding 10000 here would overflow an int, so the sum has to stop at INT_MAX.
    prefs->set_int("score_point", INT_MAX - 5);
    start_loaded();
    // Marks the reward as due by hand, since at a count of 0 the button opens no video that could
    // earn it.
    ads().housyu = true;
    frames(1);
    EXPECT_EQ(state().score_point, INT_MAX);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(prefs->get_int("douga_nokori"), 0);
    // At 0 the button asks for nothing.
    click("more_game");
    wait(0.5);
    EXPECT_FALSE(ad_on_screen());
}

TEST_F(Ads, SecondNetworkEventsActByTheirFirstMatchingWord) {
    struct Case {
        const char* ev;
        bool sound_back;
        bool cooldown_ends;
    };
    cooling_down();
    start_loaded();
    ASSERT_EQ(state().timmer_on, 1);
    // The order of the checks decides, not the position in the text: LOADEDINTER wins although it
    // stands after HIDDENINTER. A word also matches inside a longer one, as in xHIDDENINTERx. The
    // rows share one game, so the row that ends the cooldown has to be last.
    for (const Case& c : {Case{"HIDDENINTER LOADEDINTER", false, false},
                          Case{"LOADINTERFAILED HIDDENINTER", false, false},
                          Case{"LOADEDREWARDED HIDDENREWARDED", false, false},
                          Case{"REWARDAPPROVEDINFO", false, false},
                          Case{"something else", false, false},
                          Case{"HIDDENREWARDED", true, false},
                          Case{"xHIDDENINTERx", true, false},
                          Case{"DISPLAYEDINTER HIDDENINTER", false, true}}) {
        SCOPED_TRACE(c.ev);
        // Silenced before each row, so that sound coming back can only be the work of that row's
        // event.
        app->audio().set_master_volume(0.0f);
        state().onAdEventReceived(c.ev);
        frames(1);
        EXPECT_EQ(volume(), c.sound_back ? 1.0f : 0.0f);
        EXPECT_EQ(state().timmer_on, c.cooldown_ends ? 0 : 1);
    }
    EXPECT_TRUE(shown("esa")) << "the feed control is back";
    EXPECT_FALSE(shown("timmer"));
}

TEST_F(Ads, Bust2EndsTheCooldownOnceItsAdIsDisplayed) {
    cooling_down();
    start_loaded();
    ASSERT_TRUE(shown("bust2"));
    click("bust2");
    // The click turns the sound off at once, but the cooldown ends only with the displayed event,
    // which arrives during the next frame.
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_EQ(state().timmer_on, 1) << "not before the network says it is displayed";
    frames(1);
    EXPECT_EQ(state().timmer_on, 0);
    EXPECT_EQ(prefs->get_int("timmer_on"), 0);
    EXPECT_TRUE(shown("esa"));
    EXPECT_TRUE(ad_on_screen());
    close_ad();
    frames(1);
    EXPECT_EQ(volume(), 1.0f);
    wait(1.0);
    EXPECT_TRUE(networks().second().interstitial_ready()) << "preloaded again";
}

TEST_F(Ads, InterstitialShowLooksElevenTimesOverOneSecond) {
    // Longer than the whole second of looking, so no look finds an ad.
    setup.ads.load_seconds = 5.0;
    start();
    frames(1);
    ads().InterstitialShow();
    // The first look happens in the call itself and the others follow 0.1 s apart. By 0.95 s nine
    // more have been made, giving 10; the eleventh, at 1.0 s, gives up and sets the count back to
    // 0.
    EXPECT_EQ(ads().reShowCount, 1);
    wait(0.95);
    EXPECT_EQ(ads().reShowCount, 10);
    wait(0.1);
    EXPECT_EQ(ads().reShowCount, 0) << "given up";
    EXPECT_FALSE(ads().is_invoking(&koukoku_m::InterstitialShow));
    EXPECT_FALSE(ad_on_screen());
}

TEST_F(Ads, AnInterstitialThatLoadsWithinTheSecondIsShown) {
    setup.ads.load_seconds = 0.55;
    start();
    ads().InterstitialShow();
    const double shown_at = time_when([&] { return ad_on_screen(); }, 2.0);
    // The ad is ready at about 0.55 s but is noticed only by the next look, near 0.6 s. The upper
    // bound leaves room for a frame or two.
    EXPECT_GT(shown_at, 0.55);
    EXPECT_LT(shown_at, 0.75);
    EXPECT_EQ(ads().reShowCount, 0);
    wait(5.1);  // it closes itself
    EXPECT_FALSE(ad_on_screen());
    EXPECT_TRUE(log.contains("HandleAdClosed event received"));
    // Enough for the 0.1 s pause and the 0.55 s load of the next ad.
    wait(1.0);
    EXPECT_TRUE(ads().interstitial->is_loaded()) << "a new one was requested 0.1 s after";
}

TEST_F(Ads, WithoutANetworkTheVideoButtonShowsTheNoConnectionNotice) {
    bool online = true;
    setup.device.network_reachable = [&online] { return online; };
    setup.ads.load_seconds = 0.5;
    start();
    frames(1);
    // The connection goes while the video is still loading, so the click finds neither a video nor
    // a network.
    online = false;
    state().b_rock = true;  // as if the menu were open
    app->audio().set_master_volume(0.0f);
    click("more_game");
    wait(0.2);
    EXPECT_TRUE(shown("tushin_ui"));
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(ads().reShowCount2, 0) << "the retries are not reset on this path";
    click("tushin_ok");
    wait(0.6);
    EXPECT_FALSE(shown("tushin_ui"));
    EXPECT_FALSE(state().b_rock) << "the main screen is given back";
}

TEST_F(Ads, NoVideoButtonBeforeTheTutorialIsDone) {
    prefs->set_int("tutorial", 0);
    start_loaded();
    click("more_game");
    wait(0.5);
    EXPECT_FALSE(ad_on_screen());
    // The count is still 2, so the refused click has not used up a video.
    EXPECT_EQ(left(), 2);
}

TEST_F(Ads, NetworksThatFailOrAreNotThereNeverBlockPlay) {
    for (ads::SimulatedMode mode : {ads::SimulatedMode::failing, ads::SimulatedMode::off}) {
        SCOPED_TRACE(std::string(ads::simulated_mode_name(mode)));
        // Each mode needs a fresh start, because the networks are made from the settings at that
        // point. The cooldown keys are written again for the same reason.
        stop();
        setup.ads.mode = mode;
        cooling_down();
        start_loaded();
        click("more_game");
        // Outlasts the second of retries, so the counters checked below have had time to return to
        // 0.
        wait(1.2);
        click("bust2");
        wait(0.5);
        ads().InterstitialShow();
        wait(1.2);
        EXPECT_FALSE(ad_on_screen());
        EXPECT_EQ(volume(), 1.0f);
        EXPECT_FALSE(state().b_rock);
        EXPECT_EQ(state().timmer_on, 1) << "no ad, no early feed";
        EXPECT_EQ(ads().reShowCount, 0);
        EXPECT_EQ(ads().reShowCount2, 0);
        const int points = state().score_point;
        tap();
        EXPECT_GE(state().score_point, points) << "the tank still plays";
    }
    EXPECT_TRUE(log.contains("HandleFailedToReceiveAd event received with message: No fill"));
}

TEST_F(Ads, TheUnitIdentifiersAndTheKeyAreNeverLoggedNorStored) {
    start_loaded();
    click("more_game");
    // Goes through loading, showing, earning and closing, so that the log holds lines from each
    // step before it is searched.
    wait(3.5);
    close_ad();
    wait(1.0);
    for (std::string_view secret : {ad_settings::banner_unit(), ad_settings::interstitial_unit(),
                                    ad_settings::rewarded_unit(), ad_settings::sdk_key()}) {
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const Prefs::Entry& e : prefs->entries()) {
            EXPECT_EQ(e.key.find(secret), std::string::npos);
            EXPECT_EQ(e.text_value.find(secret), std::string::npos);
        }
    }
    // Shows that the ad events did reach the log, without which finding no identifier in it would
    // prove nothing.
    EXPECT_TRUE(log.contains("HandleAdLoaded event received"));
    EXPECT_TRUE(log.contains("Ad Height: 100, width: 720"));
}

}  // namespace
}  // namespace nl::tests
