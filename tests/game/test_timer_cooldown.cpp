// The wall-clock cooldown after feeding: its label, its resume across restarts, and its end.
#include <gtest/gtest.h>

#include "test_aquarium_support.h"
#include "timers_ads/tes_timer2.h"

namespace nl::tests {
namespace {

constexpr Ticks kMinute = 60 * kTicksPerSecond;
constexpr Ticks kHour = 60 * kMinute;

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

}  // namespace
}  // namespace nl::tests
