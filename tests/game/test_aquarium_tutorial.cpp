// The first-run guide on the real scenes: when it starts, what it keeps in memory only, what its
// end saves, and the ways a player can leave or stray from it.
#include <gtest/gtest.h>

#include "scenes/shop_scenes.h"
#include "test_aquarium_support.h"

namespace nl::tests {
namespace {

class Tutorial : public Aquarium {
protected:
    // A brand-new player: nothing in the store.
    Tutorial() {
        prefs = make_memory_prefs();
        setup.store = prefs.get();
    }

    // Starts the app and enters `scene` at tutorial step `step`, with the jellyfish shop
    // registered beside the aquarium.
    void start_in(const char* scene, int step = 0) {
        start(false);
        engine->register_scene("shop_kurage", build_shop_kurage);
        state().tutorial = step;
        engine->load_scene_now(scene);
        frames(1);
    }
    // The moment the guide's purchase has made: the first jellyfish bought and in storage, in
    // memory only, and the way back to the aquarium taken.
    void bought_in_the_shop() {
        state().tutorial = 6;
        state().k_syoji[1] = 1;
        state().placement(1, 1) = catalogue::kInStorage;
        state().k_kounyu = 1;
        engine->load_scene_now("main_s");
        frames(1);
    }
    // From the aquarium after the purchase to the tap the guide asks for.
    void put_in_and_ok() {
        click("kou_ok");
        wait(0.5);
        click("k1_1_t");
        wait(1.1);
        click("ok_tutio6");
        wait(1.1);
    }
    int stored(const char* key) { return static_cast<int>(prefs->get_int(key)); }
};

TEST_F(Tutorial, TheWelcomeComes07sAfterTheAquariumStartsAndTapsPayNothing) {
    start();
    jelly(1, 1, {0.0f, 0.0f, -5.0f});
    frames(1);
    EXPECT_EQ(state().tutorial, 0);
    EXPECT_EQ(state().score_point, 1500);
    tap();
    EXPECT_FALSE(shown("tuto1"));
    EXPECT_FALSE(state().b_rock);
    const double at = time_when([&] { return shown("tuto1"); }, 2.0);
    EXPECT_NEAR(at, 0.7, 0.05);
    EXPECT_TRUE(state().b_rock);
    tap();
    EXPECT_EQ(state().score_point, 1500);
    EXPECT_EQ(prefs->get_int("score_point"), 1500);
    EXPECT_EQ(stored("tutorial"), 0);
}

TEST_F(Tutorial, QuittingAtStep8StartsItOver) {
    start_in("main_s");
    bought_in_the_shop();
    EXPECT_EQ(stored("k_kounyu"), 2);
    put_in_and_ok();
    tap();
    ASSERT_EQ(state().tutorial, 8);

    restart();
    frames(1);
    EXPECT_EQ(state().tutorial, 0);
    EXPECT_EQ(state().score_point, 1500);
    EXPECT_EQ(state().k_syoji[1], 0);
    EXPECT_EQ(state().placement(1, 1), 0);
    EXPECT_EQ(state().sui_max[1], 0);
    EXPECT_EQ(count_objects("k_1(Clone)"), 0);
    EXPECT_EQ(stored("k_kounyu"), 2);
    wait(0.8);
    EXPECT_TRUE(shown("tuto1"));

    // The next run of the guide buys its jellyfish again, and marks it again.
    state().tutorial = 3;
    engine->register_scene("shop_kurage", build_shop_kurage);
    engine->load_scene_now("shop_kurage");
    frames(1);
    click("kura1");
    click("kura1_y");
    frames(1);
    EXPECT_EQ(state().tutorial, 5);
    EXPECT_EQ(state().k_kounyu, 1);
    EXPECT_EQ(stored("k_kounyu"), 2);
    EXPECT_EQ(stored("k_01syoji"), 0);
}

TEST_F(Tutorial, DecliningTheFirstPurchaseBringsThePointerBack) {
    start_in("shop_kurage", 3);
    EXPECT_EQ(state().tutorial, 4);
    EXPECT_TRUE(shown("tuto5"));
    EXPECT_TRUE(shown("tuto5_y"));
    click("kura1");
    EXPECT_TRUE(shown("kura_kaku1"));
    EXPECT_FALSE(shown("tuto5"));
    EXPECT_FALSE(shown("tuto5_y"));
    click("kura_n");
    EXPECT_FALSE(state().b_rock);
    EXPECT_FALSE(state().b_rock2);
    const double declined = engine->time();
    const double back = time_when([&] { return shown("tuto5") && shown("tuto5_y"); }, 2.0);
    EXPECT_NEAR(back - declined, 0.5, 0.05);
    EXPECT_FALSE(shown("kura_kaku1"));
    click("kura1");
    EXPECT_TRUE(shown("kura_kaku1"));
    EXPECT_EQ(state().tutorial, 4);
}

TEST_F(Tutorial, ThePutInStaysInMemoryAndKeepsTheLockUntilOk) {
    start_in("main_s");
    bought_in_the_shop();
    EXPECT_TRUE(shown("kounyu_panel"));
    EXPECT_TRUE(state().b_rock);
    click("kou_ok");
    wait(0.5);
    EXPECT_TRUE(shown("k_1_panel"));
    EXPECT_FALSE(shown("k_retun2"));  // no way back from the list until the guide is done
    click("k1_1_t");
    EXPECT_EQ(state().placement(1, 1), catalogue::placement_of_tank(0));
    EXPECT_EQ(state().sui_max[1], 1);
    EXPECT_EQ(stored("kurage1_1_p"), 0);
    EXPECT_EQ(stored("sui_max_1"), 0);
    const double put_in = engine->time();
    const double ok = time_when([&] { return shown("ok_tutio6"); }, 3.0);
    EXPECT_NEAR(ok - put_in, 1.0, 0.05);
    EXPECT_FALSE(shown("k_1_panel"));
    EXPECT_TRUE(state().b_rock);
    click("ok_tutio6");
    EXPECT_EQ(state().tutorial, 7);
    EXPECT_TRUE(state().b_rock);
    const double clicked = engine->time();
    const double unlocked = time_when([&] { return !state().b_rock; }, 2.0);
    EXPECT_NEAR(unlocked - clicked, 0.5, 0.05);
    EXPECT_EQ(count_objects("k_1(Clone)_01"), 1);
    EXPECT_EQ(stored("sui_max_1"), 0);
}

TEST_F(Tutorial, ATapAtStep7MovesTo8Once) {
    start_in("main_s");
    bought_in_the_shop();
    put_in_and_ok();
    wait(3.0);  // the jellyfish has dropped in and swims
    ASSERT_TRUE(shown("tuto7"));
    const int before = state().score_point;
    tap();
    EXPECT_EQ(state().tutorial, 8);
    const int paid = state().score_point - before;
    EXPECT_EQ(paid, 1);
    wait(0.6);
    EXPECT_FALSE(shown("tuto7"));
    EXPECT_TRUE(shown("tuto8"));
    EXPECT_TRUE(shown("tuto8y"));
    const int after_first = state().score_point;
    tap();
    EXPECT_EQ(state().tutorial, 8);
    EXPECT_EQ(state().score_point, after_first);
    EXPECT_TRUE(shown("tuto8"));

    // The shop button waits for the end: from the shop there is no way back before it.
    Object* shop = find("main_kura");
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(part<Button>(*shop).interactable);
    tap(part<UiRect>(*shop).screen_rect().center());
    wait(0.5);
    EXPECT_EQ(engine->active_scene(), "main_s");
}

TEST_F(Tutorial, TheFeedingStepShowsTheWayToFeedNowWhileTheBowlStillRests) {
    // A feed from an earlier, unfinished run: its cooldown has most of two hours to go.
    prefs->set_int("st_start01", 1);
    prefs->set_int("timmer_on", 1);
    prefs->set_int("t_timer_on", 1);
    prefs->set_text("count_t", "60");
    prefs->set_text("startDateTime", ticks_to_text(noon() - 600 * kTicksPerSecond));
    start_in("main_s", 9);
    controller().tuto9m();
    wait(0.6);
    EXPECT_TRUE(shown("tuto9"));
    EXPECT_TRUE(shown("tuto9_wait_title"));
    EXPECT_FALSE(shown("tuto9_title"));
    EXPECT_TRUE(shown("tuto9y_now"));
    EXPECT_FALSE(shown("tuto9y_bowl"));
    EXPECT_TRUE(shown("bust2"));

    controller().timmer_eff();  // the cooldown ends (the wait, or the ad)
    frames(1);
    EXPECT_TRUE(shown("tuto9_title"));
    EXPECT_FALSE(shown("tuto9_wait_title"));
    EXPECT_TRUE(shown("tuto9y_bowl"));
    EXPECT_FALSE(shown("tuto9y_now"));
    click("bust");
    wait(0.6);
    EXPECT_TRUE(shown("tuto10"));
}

TEST_F(Tutorial, TheEndSavesTheStepAndTheFirstJellyfishTogether) {
    start_in("main_s");
    bought_in_the_shop();
    put_in_and_ok();
    state().tutorial = 9;
    click("bust");
    wait(0.6);
    ASSERT_TRUE(shown("tuto10"));
    EXPECT_EQ(stored("tutorial"), 0);
    EXPECT_EQ(stored("k_01syoji"), 0);
    click("ok_tutio10");
    EXPECT_EQ(state().tutorial, 100);
    frames(1);
    EXPECT_EQ(stored("tutorial"), 100);
    EXPECT_EQ(stored("k_01syoji"), 1);
    EXPECT_EQ(stored("kurage1_1_p"), 2);
    EXPECT_EQ(stored("sui_max_1"), 1);
    wait(0.6);
    EXPECT_FALSE(shown("tuto10"));
    Object* shop = find("main_kura");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(part<Button>(*shop).interactable);

    restart();
    wait(1.0);
    EXPECT_FALSE(shown("tuto1"));
    EXPECT_EQ(state().score_point, prefs->get_int("score_point"));
    wait(3.0);
    EXPECT_EQ(count_objects("k_1(Clone)_01"), 1);
}

}  // namespace
}  // namespace nl::tests
