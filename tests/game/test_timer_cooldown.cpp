// The wall-clock cooldown after feeding: its label, its resume across restarts, and its end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <limits>
#include <optional>

#include "test_aquarium_support.h"
#include "timers_ads/tes_timer2.h"

namespace nl::tests {
namespace {

class Cooldown : public Aquarium {
protected:
    // A cooldown that began at `began`, as a previous run left it.
    void saved_cooldown(Ticks began) {
        prefs->set_int("timmer_on", 1);
        prefs->set_int("t_timer_on", 1);
        prefs->set_text("startDateTime", ticks_to_text(began));
    }
    // The clock as the next frame will see it.
    Ticks next_frame_clock() const { return clock.now() + kFrameTicks; }
    std::string label() { return text_of("tes_timer2"); }
    tes_timer2& timer() { return part<tes_timer2>(*find_any("tes_timer2")); }
};

TEST_F(Cooldown, ANewCooldownShowsJustUnderTwoHoursAndIsStored) {
    prefs->set_int("bust_on", 1);
    prefs->set_text("count_t", "1");
    start();
    const double began = time_when([&] { return shown("timmer"); });
    ASSERT_GT(began, 0);
    EXPECT_EQ(prefs->get_text("startDateTime"), ticks_to_text(clock.now()));
    EXPECT_EQ(timer().t_timer_on, 1);
    EXPECT_EQ(timer().tim, 7200);
    EXPECT_TRUE(log.contains("t1"));
    EXPECT_TRUE(log.contains("t2"));
    EXPECT_FALSE(log.contains("t3"));
    frames(1);
    EXPECT_EQ(label(), "1:59:59");
    wait(61.0);
    EXPECT_EQ(label(), "1:58:58");
}

TEST_F(Cooldown, ItRunsOnWhileTheAppIsClosed) {
    prefs->set_int("bust_on", 1);
    prefs->set_text("count_t", "1");
    start();
    ASSERT_GT(time_when([&] { return shown("timmer"); }), 0);
    clock.advance(30 * kMinute);
    frames(1);
    EXPECT_EQ(label(), "1:29:59");
    stop();
    clock.advance(45 * kMinute);
    start();
    frames(1);
    EXPECT_EQ(label(), "0:44:59");
    EXPECT_EQ(timer().t_timer_on, 2);
    EXPECT_TRUE(log.contains("t3"));
    EXPECT_FALSE(shown("esa"));
    // Still the first start in the store: resuming does not restart it.
    EXPECT_EQ(prefs->get_int("t_timer_on"), 1);
    wait(1.0);
    EXPECT_EQ(label(), "0:44:58");
}

TEST_F(Cooldown, AClockSetBackShowsMoreThanTheCooldown) {
    saved_cooldown(next_frame_clock() + 23 * kHour);
    start();
    frames(1);
    EXPECT_EQ(label(), "25:00:00");
    EXPECT_TRUE(shown("timmer"));
}

TEST_F(Cooldown, OnlyANegativeRemainingTimeEndsIt) {
    // Ends exactly at the second frame's clock.
    saved_cooldown(next_frame_clock() + kFrameTicks - 2 * kHour);
    start();
    frames(1);
    EXPECT_TRUE(shown("timmer"));
    EXPECT_EQ(label(), "0:00:00");
    frames(1);
    EXPECT_EQ(timer().ts, 0);
    EXPECT_TRUE(shown("timmer"));
    EXPECT_EQ(state().timmer_on, 1);
    frames(1);
    EXPECT_FALSE(shown("timmer"));
    EXPECT_TRUE(shown("timmer_off"));
    EXPECT_TRUE(shown("esa"));
    EXPECT_EQ(label(), "0:00:00");
    EXPECT_EQ(state().timmer_on, 0);
    EXPECT_EQ(prefs->get_int("timmer_on"), 0);
    EXPECT_EQ(prefs->get_int("t_timer_on"), 0);
    EXPECT_EQ(timer().t_timer_on, 0);
}

TEST_F(Cooldown, ReopenedLongAfterTheEndItEndsAtOnce) {
    saved_cooldown(noon() - 5 * kHour);
    start();
    frames(1);
    EXPECT_FALSE(shown("timmer"));
    EXPECT_TRUE(shown("bust"));
}

TEST_F(Cooldown, ADamagedStartTextEndsTheCooldown) {
    prefs->set_int("timmer_on", 1);
    prefs->set_int("t_timer_on", 1);
    prefs->set_text("startDateTime", "12:30 yesterday");
    start();
    frames(1);
    bool said = false;
    for (const std::string& line : log.lines())
        said |= line.find("startDateTime") != std::string::npos &&
                line.find("12:30 yesterday") != std::string::npos;
    EXPECT_TRUE(said);
    // Over at the first frame, as if the wait had run out: the feed control is back.
    frames(1);
    EXPECT_EQ(prefs->get_int("t_timer_on"), 0);
    EXPECT_EQ(prefs->get_int("timmer_on"), 0);
    EXPECT_FALSE(shown("timmer"));
    EXPECT_TRUE(shown("esa"));
}


Ticks local(const char* iso) {
    return *parse_iso_local(iso);
}

// Two hours are two hours, whatever the local clock does meanwhile.
TEST_F(Cooldown, ADaylightSavingChangeNeitherLengthensNorShortensIt) {
    Zone berlin("Europe/Berlin");
    struct Case {
        const char* began;   // local time, as saved
        const char* now;     // local time at the resume
        const char* label;   // the remaining real time, or nullptr when it is over
    };
    const Case cases[] = {
        // Spring forward at 02:00: 1.5 real hours have passed, not 2.5 local ones.
        {"2025-03-30T01:30:00", "2025-03-30T04:00:00", "0:29:59"},
        // Fall back at 03:00: 2.75 real hours have passed, not 1.75 local ones.
        {"2025-10-26T01:30:00", "2025-10-26T03:15:00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.began);
        clock.set(local(c.now) - kFrameTicks);
        saved_cooldown(local(c.began));
        start();
        frames(2);
        if (c.label) {
            EXPECT_TRUE(shown("timmer"));
            EXPECT_EQ(label(), c.label);
        } else {
            EXPECT_FALSE(shown("timmer"));
            EXPECT_TRUE(shown("esa"));
        }
        stop();
    }
}

TEST_F(Cooldown, AMoveToAnotherZoneNeitherLengthensNorShortensIt) {
    Zone tokyo("Asia/Tokyo");
    clock.set(local("2025-01-15T12:00:00"));
    prefs->set_int("bust_on", 1);
    prefs->set_text("count_t", "1");
    start();
    ASSERT_GT(time_when([&] { return shown("timmer"); }), 0);
    EXPECT_EQ(prefs->get_int("startDateTime_utc_offset"), 9 * 3600);
    stop();
    // An hour later in Berlin, where the clock shows eight hours less.
    Zone::set("Europe/Berlin");
    clock.advance(kHour - 8 * kHour);
    start();
    frames(1);
    EXPECT_EQ(label(), "0:59:59");
}

// Clocks set years forward and back while feeding and while cooling down: feeding counts game
// time and goes on; the cooldown ends when the clock is past its end and shows a long wait when
// it is set back; nothing overflows.
TEST_F(Cooldown, ClockJumpsOfYearsDuringFeedingAndCooldown) {
    constexpr Ticks kYear = 365 * 24 * kHour;
    prefs->set_int("bust_on", 1);
    prefs->set_text("count_t", "3");
    start();
    frames(2);
    clock.advance(50 * kYear);
    wait(1.0);
    clock.advance(-100 * kYear);
    EXPECT_EQ(state().bust_on, 1);
    ASSERT_GT(time_when([&] { return shown("timmer"); }), 0);
    EXPECT_EQ(state().bust_on, 0);
    EXPECT_EQ(prefs->get_text("count_t"), "60");

    clock.advance(-20 * kYear);  // before the start: the whole wait and twenty years more
    frames(1);
    EXPECT_TRUE(shown("timmer"));
    EXPECT_EQ(label().substr(0, 4), "1752");  // 20 years of hours, and two
    stop();
    start();
    frames(1);
    EXPECT_TRUE(shown("timmer"));
    clock.advance(40 * kYear);
    frames(2);
    EXPECT_FALSE(shown("timmer"));
    EXPECT_TRUE(shown("esa"));
    EXPECT_EQ(prefs->get_int("timmer_on"), 0);
}

TEST_F(Cooldown, AStartTimeNoClockCanShowEndsIt) {
    for (const Ticks t : {std::numeric_limits<Ticks>::min(), std::numeric_limits<Ticks>::max(),
                          Ticks{-1}, kLastTick + 1}) {
        saved_cooldown(t);
        start();
        frames(2);
        EXPECT_FALSE(shown("timmer")) << t;
        EXPECT_TRUE(log.contains("startDateTime: saved text \"" + ticks_to_text(t) +
                                 "\" is not a tick count; the wait ends now"));
        stop();
    }
}

}  // namespace
}  // namespace nl::tests
