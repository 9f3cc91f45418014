// Timed income, the feeding countdown with its gauge and emitters, and the hand-over to the
// cooldown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui.h"
#include "test_aquarium_support.h"

namespace nl::tests {
namespace {

class Income : public Aquarium {
protected:
    int points() { return state().score_point; }
    int income_labels() { return count_objects("score_ti(Clone)"); }
};

TEST_F(Income, NoJellyfishNoIncome) {
    start();
    frames(2);
    EXPECT_EQ(state().s_tuch, 0);
    EXPECT_EQ(state().s_time, 0);
    EXPECT_FALSE(controller().score_col);
    wait(3.0);
    EXPECT_EQ(points(), 0);
    tap();
    EXPECT_EQ(points(), 0);  // a tap with nothing in the tanks earns nothing
}

TEST_F(Income, PointsStopAtTheLargestThatCanBeKept) {
    start();
    frames(2);
    state().score_point = 2147483645;
    state().placement(3, 1) = 2;
    controller().kurage_score();
    EXPECT_EQ(points(), 2147483647);
    wait(3.0);
    EXPECT_EQ(points(), 2147483647);
    EXPECT_EQ(prefs->get_int("score_point"), 2147483647);
}

TEST_F(Income, ThePopulationPaysAtOnceAndEverySecondThenStopsWithoutAPayment) {
    start();
    frames(2);
    haichi& h = controller();
    state().placement(3, 1) = 2;
    h.kurage_score();
    EXPECT_EQ(points(), 3);
    EXPECT_EQ(prefs->get_int("score_point"), 3);
    wait(1.0);
    EXPECT_EQ(points(), 6);
    ASSERT_EQ(income_labels(), 1);
    Object* label = find("score_ti(Clone)");
    EXPECT_EQ(label->parent(), find("heart"));
    EXPECT_EQ(part<Label>(*label).text, "+3");
    wait(0.7);
    EXPECT_EQ(income_labels(), 0);
    // A second start while it runs starts no second sequence.
    h.kurage_score();
    wait(1.0);
    EXPECT_EQ(points(), 9);

    // The last one leaves: the next step ends without paying.
    state().placement(3, 1) = 1;
    h.kurage_score();
    EXPECT_TRUE(h.score_col);
    wait(1.0);
    EXPECT_FALSE(h.score_col);
    EXPECT_EQ(points(), 9);
    EXPECT_EQ(income_labels(), 0);
    wait(2.0);
    EXPECT_EQ(points(), 9);

    // Back in: paid at once again.
    state().placement(3, 1) = 4;  // another tank counts as much
    h.kurage_score();
    EXPECT_EQ(points(), 12);
}

TEST_F(Income, FeedingTicksTenTimesASecond) {
    prefs->set_int("kurage1_1_p", 2);
    start();
    frames(2);
    const int before = points();
    wait(2.0);
    EXPECT_EQ(points() - before, 2);
    click("bust");
    EXPECT_FLOAT_EQ(state().bust_time, 0.1f);
    // The tick in progress still waits its full second.
    wait(1.0);
    const int feeding = points();
    wait(2.0);
    EXPECT_NEAR(points() - feeding, 20, 1);
    // About seven income labels at a time, each gone 0.7 s after it appeared.
    EXPECT_GE(income_labels(), 6);
    EXPECT_LE(income_labels(), 8);
}

TEST_F(Income, EveryIncomeLabelWhileFeedingStartsLikeANewOneInItsColumn) {
    prefs->set_int("kurage1_1_p", 2);
    start();
    frames(2);
    click("bust");
    haichi& h = controller();
    Object* heart = find("heart");
    ASSERT_NE(heart, nullptr);
    std::set<float> columns;
    Object* last = nullptr;
    int shown_labels = 0;
    // Three seconds of ticks: labels that have risen come round again many times.
    for (int f = 0; f < 240; ++f) {
        frames(1);
        for (Object* o : heart->children()) {
            if (!o->active_in_hierarchy() || o->name() != "score_ti(Clone)") continue;
            columns.insert(part<UiRect>(*o).rect.x);
            EXPECT_EQ(part<Label>(*o).text.front(), '+');
        }
        if (h.score_t_i == last || !h.score_t_i) continue;
        // Just shown: over the others, at the start of its rise, with this tick's amount.
        last = h.score_t_i;
        ++shown_labels;
        ASSERT_TRUE(last->active_in_hierarchy());
        EXPECT_EQ(heart->children().back(), last);
        const UiRect& r = part<UiRect>(*last);
        EXPECT_FLOAT_EQ(r.rect.y, 60.0f);
        EXPECT_FLOAT_EQ(r.alpha, 0.0f);
        EXPECT_EQ(part<Label>(*last).text, "+" + std::to_string(state().s_time));
    }
    EXPECT_GE(shown_labels, 25);
    // Left and right of the label's own place in turn, never further.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_FLOAT_EQ(*columns.begin(), -*columns.rbegin());
    EXPECT_FLOAT_EQ(*columns.rbegin(), 36.0f);
}

TEST_F(Income, FeedingRunsSixtySecondsThenHandsOverToTheCooldown) {
    start();
    frames(2);
    click("bust");
    const double clicked = engine->time();
    EXPECT_EQ(prefs->get_int("bust_on"), 1);
    EXPECT_EQ(text_of("count"), "60");
    EXPECT_TRUE(shown("gagi"));
    EXPECT_TRUE(shown("esa2"));
    EXPECT_FALSE(shown("esa"));
    for (const char* name : {"esa_r(Clone)", "esa_l(Clone)"}) {
        ParticleSystem& ps = part<ParticleSystem>(*find(name));
        EXPECT_FLOAT_EQ(ps.duration, 60.0f);
        EXPECT_TRUE(ps.is_playing());
    }
    Image& gauge = part<Image>(*find("gagi"));
    frames(1);
    EXPECT_FLOAT_EQ(gauge.fill, 1.0f);
    wait(1.0);
    EXPECT_EQ(text_of("count"), "59");
    EXPECT_EQ(prefs->get_text("count_t"), "59");
    wait(29.0);
    EXPECT_EQ(text_of("count"), "30");
    EXPECT_NEAR(gauge.fill, 0.5f, 1e-6f);
    wait(28.0);
    EXPECT_EQ(text_of("count"), "2");
    wait(1.0);
    EXPECT_EQ(text_of("count"), "1");
    EXPECT_EQ(prefs->get_int("timmer_on"), 0);

    const double end = time_when([&] { return shown("timmer"); });
    EXPECT_NEAR(end - clicked, 60.0, 1e-6);
    const Ticks handed_over = clock.now();
    EXPECT_FALSE(shown("gagi"));
    EXPECT_FALSE(shown("esa2"));
    EXPECT_FALSE(shown("esa"));
    EXPECT_FALSE(shown("timmer_off"));
    EXPECT_TRUE(shown("timmer"));
    EXPECT_EQ(state().timmer_on, 1);
    EXPECT_EQ(prefs->get_int("timmer_on"), 1);
    EXPECT_EQ(prefs->get_int("t_timer_on"), 1);
    EXPECT_EQ(prefs->get_text("startDateTime"), ticks_to_text(handed_over));
    EXPECT_EQ(state().bust_on, 0);
    EXPECT_EQ(prefs->get_int("bust_on"), 0);
    EXPECT_FLOAT_EQ(state().count_t, 60.0f);
    EXPECT_EQ(prefs->get_text("count_t"), "60");
    EXPECT_FLOAT_EQ(state().bust_time, 1.0f);
    frames(1);
    EXPECT_EQ(text_of("tes_timer2"), "1:59:59");
    // The cooldown keeps the feed button away.
    wait(5.0);
    EXPECT_FALSE(shown("bust"));
}

TEST_F(Income, FeedingLeftAt37ResumesAt37) {
    prefs->set_int("bust_on", 1);
    prefs->set_text("count_t", "37");
    start();
    frames(1);
    EXPECT_EQ(text_of("count"), "37");
    EXPECT_TRUE(shown("gagi"));
    EXPECT_TRUE(shown("esa2"));
    EXPECT_FALSE(shown("esa"));
    EXPECT_FLOAT_EQ(state().bust_time, 0.1f);
    EXPECT_FLOAT_EQ(part<ParticleSystem>(*find("esa_l(Clone)")).duration, 37.0f);
    wait(1.0);
    EXPECT_EQ(text_of("count"), "36");
    EXPECT_EQ(prefs->get_text("count_t"), "36");

    // Leaving the scene stops the countdown; the next start goes on from the saved second.
    wait(0.5);
    restart();
    frames(1);
    EXPECT_EQ(text_of("count"), "36");
    wait(36.0);
    EXPECT_TRUE(shown("timmer"));
    EXPECT_EQ(prefs->get_int("bust_on"), 0);
}

TEST_F(Income, TheEmittersGoAwayAfterFeeding) {
    prefs->set_int("bust_on", 1);
    prefs->set_text("count_t", "2");
    start();
    frames(1);
    EXPECT_EQ(count_objects("esa_r(Clone)"), 1);
    wait(2.0);
    wait(8.0);  // the last feed has sunk
    EXPECT_EQ(count_objects("esa_r(Clone)"), 0);
    EXPECT_EQ(count_objects("esa_l(Clone)"), 0);
}

TEST_F(Income, TheEndOfTheCooldownBringsTheFeedControlBack) {
    start();
    frames(1);
    controller().bust_on();
    wait(60.0);
    ASSERT_TRUE(shown("timmer"));
    // As when the second network shows its interstitial.
    controller().timmer_eff();
    EXPECT_FALSE(shown("timmer"));
    EXPECT_TRUE(shown("timmer_off"));
    EXPECT_TRUE(shown("esa"));
    EXPECT_TRUE(shown("bust"));
    EXPECT_EQ(state().timmer_on, 0);
    EXPECT_EQ(prefs->get_int("timmer_on"), 0);
    EXPECT_EQ(prefs->get_int("t_timer_on"), 0);
    click("bust");
    EXPECT_EQ(state().bust_on, 1);
}

}  // namespace
}  // namespace nl::tests
