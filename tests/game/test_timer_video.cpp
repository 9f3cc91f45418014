// The rewarded-video count: two to start with, each watched video uses one, and the two-hour
// wall-clock refill that runs on while the app is closed, on the real main scene.
#include <gtest/gtest.h>

#include "test_aquarium_support.h"
#include "timers_ads/douga_m.h"
#include "timers_ads/tes_timer6.h"
#include "timers_ads/tes_timer7.h"

namespace nl::tests {
namespace {

// Runs the rewarded-video count on the main scene, against an in-memory store and a clock the
// tests move by hand. A test sets up the store, starts the game, and pays for a video by raising
// the reward flag on the ad object and running a frame. It then compares the live count, the
// labels, the cover and the stored keys. The first video starts one two-hour refill; the second
// stops it and starts another from its own time. The store has to be filled before start(), and
// the game stopped before its store is replaced.
class VideoCount : public Aquarium {
protected:
    VideoCount() { with_ad_controller = true; }

    tes_timer7& count() { return part<tes_timer7>(*find_any("more_game")); }
    int left() { return count().douga_nokori; }
    bool covered() { return shown("douga_b"); }
    // A video's reward as the network reports it, paid in the next frame.
    void watched() {
        // This stands in for the ad callback: the flag is set from outside, and the count has not
        // changed until the following frame picks it up. Two videos therefore need two calls.
        part<koukoku_m>(*find("score")).housyu = true;
        frames(1);
    }
};

TEST_F(VideoCount, AFirstRunHasTwoVideosAndSavesThatItWasSetUp) {
    for (const char* language : {"Japanese", "English"}) {
        SCOPED_TRACE(language);
        // The running game still uses the old store, so it has to stop before that store is
        // destroyed by the assignment below.
        stop();
        prefs = make_memory_prefs();
        // st_start01_douga stays unset in this store, and that is what makes the count set itself
        // up as on a first run.
        prefs->set_int("st_start01", 1);
        prefs->set_int("tutorial", 100);
        setup.store = prefs.get();
        const std::string lang = language;
        // Captures the text by value, because the function stays in setup after this pass of the
        // loop has ended.
        setup.device.system_language = [lang] { return lang; };
        start();
        frames(1);
        EXPECT_EQ(left(), 2);
        EXPECT_FALSE(covered());
        EXPECT_EQ(prefs->get_int("st_start01_douga"), 1);
        EXPECT_EQ(prefs->get_int("douga_nokori"), 2);
        // Only the label of the display language is written.
        const bool jp = lang == "Japanese";
        EXPECT_EQ(text_of("d_noko_j"), jp ? "2" : "");
        EXPECT_EQ(text_of("d_noko_e"), jp ? "" : "2");
        EXPECT_EQ(shown("d_noko_jp"), jp);
        EXPECT_EQ(shown("d_noko_en"), !jp);
    }
}

TEST_F(VideoCount, TwoVideosInsideTwoHoursRefillTwoHoursAfterTheSecond) {
    start();
    frames(1);
    watched();
    EXPECT_EQ(left(), 1);
    EXPECT_EQ(prefs->get_int("douga_nokori"), 1);
    EXPECT_EQ(prefs->get_int("more_game"), 1);
    EXPECT_EQ(prefs->get_text("more_gamestartDateTime"), ticks_to_text(clock.now()));
    EXPECT_EQ(text_of("d_noko_e"), "1");
    EXPECT_FALSE(covered());

    clock.advance(50 * kMinute);
    watched();
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(text_of("d_noko_e"), "0");
    EXPECT_TRUE(covered());
    EXPECT_EQ(prefs->get_int("more_game"), 0) << "the first refill is stopped";
    EXPECT_EQ(prefs->get_int("douga_timer"), 1);
    // The wait that counts from here on is the second video's, so the end is worked out from this
    // time and not from the first video.
    const Ticks second = clock.now();
    frames(1);
    EXPECT_EQ(text_of("douga_timer"), "1:59:59");

    // Two hours after the first video: nothing yet.
    clock.advance(70 * kMinute + 10 * kTicksPerSecond);
    frames(1);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(text_of("douga_timer"), "0:49:49");
    // The next frame's clock lands exactly two hours after the second video. Nothing is left to
    // wait, yet the refill needs the clock to be past that moment, so the count is still 0.
    clock.set(second + 2 * kHour - kFrameTicks);
    frames(1);
    EXPECT_EQ(left(), 0) << "still just inside the wait";
    frames(2);
    EXPECT_EQ(left(), 2);
    EXPECT_EQ(prefs->get_int("douga_nokori"), 2);
    EXPECT_EQ(prefs->get_int("douga_timer"), 0);
    EXPECT_FALSE(covered());
    EXPECT_EQ(text_of("d_noko_e"), "2");
}

TEST_F(VideoCount, ARestartThreeHoursAfterOneVideoIsBackToTwoInTheFirstFrame) {
    start();
    frames(1);
    watched();
    ASSERT_EQ(left(), 1);
    stop();
    clock.advance(3 * kHour);
    start();
    // One frame is enough: a wait that ended while the app was closed is settled as soon as the
    // saved start is read, and the count goes back to 2.
    frames(1);
    EXPECT_EQ(left(), 2);
    EXPECT_EQ(prefs->get_int("douga_nokori"), 2);
    EXPECT_EQ(prefs->get_int("more_game"), 0);
}

TEST_F(VideoCount, ACountOfOneKeepsItsRefillTimeAcrossSceneChangesAndRestarts) {
    start();
    frames(1);
    watched();
    const std::string began = prefs->get_text("more_gamestartDateTime");
    // Each pass takes 25 minutes before a scene change and 10 before a restart, 35 in all. Three
    // passes make 105 minutes without reaching the refill.
    for (int i = 0; i < 3; ++i) {
        clock.advance(25 * kMinute);
        engine->load_scene_now("main_s");
        frames(2);
        clock.advance(10 * kMinute);
        restart();
        frames(1);
        EXPECT_EQ(left(), 1);
        EXPECT_EQ(count().t_timer_on, 2) << "resumed, not started again";
    }
    EXPECT_EQ(prefs->get_text("more_gamestartDateTime"), began);
    // 105 minutes have passed; the refill comes at 120.
    clock.advance(15 * kMinute - kTicksPerSecond);
    frames(1);
    EXPECT_EQ(left(), 1);
    // The clock stood about a second short of 120 minutes; these frames carry it over that last
    // second.
    frames(61);
    EXPECT_EQ(left(), 2);
}

TEST_F(VideoCount, DamagedSavesGiveTheVideosBackWithALogLine) {
    struct Case {
        const char* name;
        int stored_count;
        // nullptr leaves the refill keys out of the store, so those cases test the count alone.
        const char* started;  // the refill's saved start, under "more_gamestartDateTime"
        const char* line;
    };
    const std::string an_hour_ago = ticks_to_text(clock.now() - kHour);
    for (const Case& c :
         {Case{"count out of range", 7, nullptr, "douga_nokori: saved value 7 is not 0 to 2, counting 2"},
          Case{"negative count", -1, nullptr, "douga_nokori: saved value -1 is not 0 to 2, counting 2"},
          Case{"start not a number", 1, "soon",
               "more_gamestartDateTime: saved text \"soon\" is not a tick count; the wait ends now"}}) {
        SCOPED_TRACE(c.name);
        stop();
        prefs = make_memory_prefs();
        prefs->set_int("st_start01", 1);
        prefs->set_int("tutorial", 100);
        // Marks the first-run setup as done, so that the run takes up the damaged count instead of
        // setting a new one.
        prefs->set_int("st_start01_douga", 1);
        prefs->set_int("douga_nokori", c.stored_count);
        if (c.started) {
            prefs->set_int("more_game", 1);
            prefs->set_text("more_gamestartDateTime", c.started);
        }
        setup.store = prefs.get();
        start();
        frames(2);
        EXPECT_EQ(left(), 2);
        EXPECT_EQ(prefs->get_int("douga_nokori"), 2);
        EXPECT_TRUE(log.contains(c.line));
    }
}

TEST_F(VideoCount, AClockTurnedBackNeverMakesTheWaitLonger) {
    start();
    frames(1);
    watched();
    watched();
    ASSERT_EQ(left(), 0);
    stop();
    // Plain subtraction would now give five hours more than the two. The wait is cut to 2:00:00 by
    // moving its start to the present, unlike the feeding cooldown, which shows the longer time.
    clock.advance(-5 * kHour);
    start();
    frames(1);
    EXPECT_EQ(text_of("douga_timer"), "2:00:00");
    EXPECT_TRUE(
        log.contains("douga_timerstartDateTime: the wait started after now; it runs from now"));
    // The next run counts from the same new start.
    stop();
    // Had the moved start not been saved, this run would again find a start in the future and show
    // 2:00:00. Instead it shows 1:30:00 less a frame.
    clock.advance(30 * kMinute);
    start();
    frames(1);
    EXPECT_EQ(text_of("douga_timer"), "1:29:59");
}

// The refill is two real hours, whatever the local clock does meanwhile.
TEST_F(VideoCount, ADaylightSavingChangeNeitherLengthensNorShortensTheRefill) {
    Zone berlin("Europe/Berlin");
    struct Case {
        const char* watched;  // local time of the one video
        const char* reopened;
        int left;
    };
    // Subtracting local times would get both cases wrong: 2.5 hours would refill too early, and
    // 1.75 hours would hold the refill back.
    const Case cases[] = {
        // Spring forward at 02:00: 1.5 real hours have passed, not 2.5 local ones.
        {"2025-03-30T01:30:00", "2025-03-30T04:00:00", 1},
        // Fall back at 03:00: 2.75 real hours have passed, not 1.75 local ones.
        {"2025-10-26T01:30:00", "2025-10-26T03:15:00", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        stop();
        prefs = make_memory_prefs();
        prefs->set_int("st_start01", 1);
        prefs->set_int("tutorial", 100);
        setup.store = prefs.get();
        clock.set(*parse_iso_local(c.watched));
        start();
        frames(1);
        watched();
        ASSERT_EQ(left(), 1);
        stop();
        clock.set(*parse_iso_local(c.reopened));
        start();
        frames(2);
        EXPECT_EQ(left(), c.left);
    }
}

}  // namespace
}  // namespace nl::tests
