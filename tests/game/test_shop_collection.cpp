// The shop and the roster on the real scenes: the buttons' guards and locks, purchases and what
// they save in which order, the tank roster, naming and renaming, labels and tank stepping.
//
// Sections: the fixture; Guards and locks; Purchases; The roster; Naming; Labels and tank
// stepping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/shop_scenes.h"
#include "shop/label_m.h"
#include "shop/next_m.h"
#include "shop/owned_names.h"
#include "shop/push_ui.h"
#include "test_aquarium_support.h"
#include "test_support.h"

namespace nl {
namespace {

using tests::RecordingPrefs;

// Runs the game on a recording store laid over the plain one. Tests prepare and read values
// through `prefs`, which leaves no trace in the recorder, while writes by the game pass through
// `recorder` and can be checked for order.
class Shop : public tests::Aquarium {
protected:
    Shop() { setup.store = &recorder; }

    // Loads one of the game's scenes now, the shops included.
    void enter(const std::string& scene) {
        // Starts an engine only when none is running, so one test can enter several scenes in
        // turn. Saved values a test depends on are put into `prefs` before this call; later
        // changes go through state().
        if (!engine) start(false);
        engine->register_scene("shop_main", build_shop_main);
        engine->register_scene("shop_kurage", build_shop_kurage);
        engine->register_scene("shop_bg", build_shop_bg);
        engine->load_scene_now(scene);
        frames(1);
    }
    // Switches the object on directly, past the button that normally opens it. No lock is taken on
    // the way, so a test that depends on one sets it by hand.
    void show(const std::string& name) {
        Object* o = find_any(name);
        ASSERT_NE(o, nullptr) << name;
        o->set_active(true);
    }
    // Clicks the button `name` inside the shown object `within`, as a player would.
    void click_in(const std::string& within, const std::string& name) {
        // Searches inside one window because names repeat across windows: "retun2", "name_input"
        // and "l_sui_k" each occur in more than one place. No frame runs here, so checks straight
        // after a click see only what the click did at once.
        Object* w = find(within);
        ASSERT_NE(w, nullptr) << within;
        Object* o = w->find_descendant(name);
        ASSERT_NE(o, nullptr) << name;
        ui->click(*o);
    }
    // Keys written since the mark.
    std::vector<std::string> written_since(std::size_t mark) const {
        // `mark` is the size of recorder.writes taken earlier. Keys come back in the order
        // written, repeats included, and the list is empty if nothing was saved.
        std::vector<std::string> out;
        for (std::size_t i = mark; i < recorder.writes.size(); ++i)
            out.push_back(recorder.writes[i].key);
        return out;
    }
    // Saves a count and puts the jellyfish from `in_storage_from` upwards into storage. A
    // placement of 1 means storage and n + 1 means tank n. owns(7, 3) writes k_07syoji = 3 and
    // sets kurage7_1_p to kurage7_3_p to 1; a count of 0 writes the count alone.
    void owns(int kind, int count, int in_storage_from = 1) {
        prefs->set_int("k_0" + std::to_string(kind) + "syoji", count);
        for (int i = in_storage_from; i <= count; ++i)
            prefs->set_int("kurage" + std::to_string(kind) + "_" + std::to_string(i) + "_p", 1);
    }

    // Wraps the store of the base class, which is built before this member.
    RecordingPrefs recorder{*prefs};
};

// ---------------------------------------------------------------------------------------------
// Guards and locks

TEST_F(Shop, EachClosingButtonClearsItsOwnLocks) {
    struct Case {
        const char* scene;
        const char* panel;
        const char* button;
        bool rock2_before;
        bool rock_after;
        bool rock2_after;
    };
    // b_rock is set before every click, b_rock2 as the table says. "retun" and "kura_n" release
    // both locks, "sai_no" and "re_kan" leave b_rock2 held, and "retun3" releases b_rock2 alone
    // because the list under that window is still open.
    const Case cases[] = {
        {"main_s", "config_panel", "retun", true, false, false},
        {"shop_kurage", "kura_kaku1", "kura_n", true, false, false},
        {"shop_main", "sui_tarinai", "retun2", false, false, false},
        {"main_s", "saisoku_ui", "sai_no", true, false, true},
        {"main_s", "cansel_w", "retun3", true, true, false},
        {"main_s", "cap", "re_kan", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        enter(c.scene);
        show(c.panel);
        state().b_rock = true;
        state().b_rock2 = c.rock2_before;
        click_in(c.panel, c.button);
        EXPECT_EQ(state().b_rock, c.rock_after);
        EXPECT_EQ(state().b_rock2, c.rock2_after);
        // Ends this run so that the next enter() starts a new one, with no locks or windows left
        // over.
        stop();
    }
}

TEST_F(Shop, TheShopButtonWorksUnderTheLockAndClearsIt) {
    enter("main_s");
    click("config");
    EXPECT_TRUE(state().b_rock);
    // The open menu holds b_rock, which stops other buttons, yet this one has to work from inside
    // that menu.
    click_in("config_panel", "shop");
    EXPECT_FALSE(state().b_rock);
    EXPECT_EQ(engine->fade().target, "shop_main");
}

TEST_F(Shop, TheMenuAtTutorialStepOneCallsTheTutorialAndStaysClosed) {
    enter("main_s");
    state().tutorial = 1;
    click("config");
    // The guide shows the menu itself half a second later.
    frames(20);
    EXPECT_FALSE(shown("config_panel"));
    EXPECT_FALSE(state().b_rock);
    // The click was still answered with its opening sound, exactly once.
    EXPECT_EQ(count_objects("open_se(Clone)"), 1);
}

TEST_F(Shop, TheJellyfishShopButtonOpensAtEveryStepWhileUnlockedAndAtStepThreeWhenLocked) {
    struct Case {
        int step;
        bool locked;
        bool opens;
    };
    // Unlocked, the step does not matter. Locked, step 3 opens the shop while its neighbour 4 and
    // the finished tutorial, 100, do not.
    for (const Case& c : {Case{100, false, true}, Case{5, false, true}, Case{3, true, true},
                          Case{100, true, false}, Case{4, true, false}}) {
        SCOPED_TRACE(c.step);
        enter("main_s");
        state().tutorial = c.step;
        state().b_rock = c.locked;
        click("main_kura");
        // Both parts are needed: the target alone would not show that a fade is running.
        EXPECT_EQ(engine->fade().active && engine->fade().target == "shop_kurage", c.opens);
        stop();
    }
}

TEST_F(Shop, StartShowsTankOneWhateverWasShown) {
    enter("main_s");
    // The button belongs to the first scene, so a stand-alone one is built here. push_ui picks its
    // row by the object's name, and the rectangle gives the pointer something to hit.
    Object& b = engine->create("start");
    b.add<UiRect>(Rect{0, 0, 10, 10}, true);
    b.add<push_ui>();
    frames(1);
    // Tanks are counted from 0 in suisou_f, so 3 is the fourth tank and the 0 expected below is
    // tank one.
    state().suisou_f = 3;
    state().b_rock = true;
    ui->click(b);
    EXPECT_EQ(state().suisou_f, 3);  // a locked start does nothing
    state().b_rock = false;
    ui->click(b);
    EXPECT_EQ(state().suisou_f, 0);
}

TEST_F(Shop, OpenCloseShowsTheNextPanelAtPointThreeAndHidesTheFirstAtPointFour) {
    enter("main_s");
    click("config");
    frames(20);
    const double t0 = engine->time();
    click_in("config_panel", "kurage_i");
    // Order matters: time_when lets the game run on until its condition holds, so the earlier
    // event has to be awaited first. Waiting for the hiding first would run past the moment the
    // next panel appears.
    const double shown_at = time_when([&] { return shown("kurage_dashi"); }) - t0;
    const double hidden_at = time_when([&] { return !shown("config_panel"); }) - t0;
    // The tolerance is one and a half frames, 0.025 s, well below the 0.1 s between the two
    // events.
    EXPECT_NEAR(shown_at, 0.3, 1.5 / 60);
    EXPECT_NEAR(hidden_at, 0.4, 1.5 / 60);
    EXPECT_TRUE(engine->device().log->contains("a2"));
}

// ---------------------------------------------------------------------------------------------
// Purchases

TEST_F(Shop, AJellyfishCostsExactlyItsPrice) {
    // 1000 is exactly the price and leaves 0; 999 is one short and must stay untouched.
    for (int points : {1000, 999}) {
        SCOPED_TRACE(points);
        prefs->set_int("score_point", points);
        // The store outlives stop(), so the jellyfish bought in the first pass would otherwise
        // still be owned in the second.
        prefs->set_int("k_01syoji", 0);
        enter("shop_kurage");
        click("kura1");
        click_in("kura_kaku1", "kura1_y");
        // Half a second is enough for the confirmation to give way to the next window, which takes
        // 0.3 s to appear and 0.4 s for the old one to go.
        frames(30);
        const bool bought = points == 1000;
        EXPECT_EQ(prefs->get_int("score_point"), bought ? 0 : 999);
        EXPECT_EQ(prefs->get_int("k_01syoji"), bought ? 1 : 0);
        EXPECT_EQ(shown("kura_name"), bought);
        EXPECT_EQ(shown("kura_tarinai"), !bought);
        EXPECT_FALSE(shown("kura_kaku1"));
        // The card shows the kind itself once one is owned, not its silhouette.
        EXPECT_EQ(shown("kura_pic1"), bought);
        EXPECT_EQ(shown("kura_pic_n1"), !bought);
        stop();
    }
}

TEST_F(Shop, AJellyfishPurchaseSavesPointsCountAndPlacementInThatOrder) {
    prefs->set_int("score_point", 100000);
    enter("shop_kurage");
    // This kind can be owned four times. Rounds 1 to 4 buy, and the fifth must be refused with
    // nothing written and no points taken.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        // Taken before the confirmation opens, so opening it must not write anything either.
        const std::size_t mark = recorder.writes.size();
        const int before = state().score_point;
        click("kura2");
        click_in("kura_kaku2", "kura2_y");
        if (n <= 4) {
            const std::string placement = "kurage2_" + std::to_string(n) + "_p";
            // Checked without a frame in between: all three keys are saved within the click. In
            // round 3 they are score_point, k_02syoji and kurage2_3_p.
            EXPECT_EQ(written_since(mark),
                      (std::vector<std::string>{"score_point", "k_02syoji", placement}));
            EXPECT_EQ(prefs->get_int(placement), 1);
            EXPECT_EQ(text_of("k_s2"), std::to_string(n));
        } else {
            EXPECT_TRUE(written_since(mark).empty());
            EXPECT_EQ(state().score_point, before);
        }
        frames(30);
        EXPECT_EQ(shown("kura_max"), n == 5);
        // Clears the windows before the next round. A refusal has one window to close; a purchase
        // first asks for a name, declined here, and then shows its result, which "retun_kou"
        // closes.
        click(n == 5 ? "kura_n" : "kura_name_n");
        frames(30);
        if (n < 5) click("retun_kou");
        frames(40);
    }
}

TEST_F(Shop, TheOneOfAKindJellyfishAreCompleteAfterOnePurchase) {
    for (int kind : {3, 8}) {
        SCOPED_TRACE(kind);
        const std::string k = std::to_string(kind);
        // Enough for either kind, so the refusal can only come from the limit of one and not from
        // the price.
        prefs->set_int("score_point", 3000000);
        prefs->set_int("k_0" + k + "syoji", 1);
        enter("shop_kurage");
        click("kura" + k);
        click_in("kura_kaku" + k, "kura" + k + "_y");
        frames(30);
        EXPECT_TRUE(shown("kura_max"));
        EXPECT_EQ(prefs->get_int("score_point"), 3000000);
        stop();
    }
}

TEST_F(Shop, TheTutorialPurchaseSavesOnlyThePoints) {
    prefs->set_int("score_point", 1500);
    enter("shop_kurage");
    // Set on the running state, since step 4 is what makes this purchase the tutorial's own.
    state().tutorial = 4;
    click("kura1");
    click_in("kura_kaku1", "kura1_y");
    // 1500 less the price of 1000. The count and the placement stay 0 in the store while the state
    // below holds 1 for both, so until something else saves them they exist in memory only.
    EXPECT_EQ(prefs->get_int("score_point"), 500);
    EXPECT_EQ(prefs->get_int("k_01syoji"), 0);
    EXPECT_EQ(prefs->get_int("kurage1_1_p"), 0);
    EXPECT_EQ(state().k_syoji[1], 1);
    EXPECT_EQ(state().placement(1, 1), 1);
    EXPECT_EQ(state().tutorial, 5);
    EXPECT_EQ(state().k_kounyu, 1);
}

TEST_F(Shop, AnOwnedBackdropShowsItsTagAndIgnoresTaps) {
    prefs->set_int("bg2", 1);
    prefs->set_int("score_point", 20000);
    enter("shop_bg");
    // Every card has tags with the same two names, so they are looked up inside this card.
    // active_self reads a tag's own switch, whatever its parents do.
    Object& owned = *find("bgkou_2");
    EXPECT_FALSE(owned.find_descendant("kakaku")->active_self());
    EXPECT_TRUE(owned.find_descendant("kakaku_n")->active_self());
    ui->click(owned);
    EXPECT_FALSE(shown("bg_kaku2"));
    EXPECT_FALSE(state().b_rock2);

    // Buying the first: its tag turns at once, and a second tap on the closing confirmation
    // charges nothing more.
    click("bgkou_1");
    EXPECT_TRUE(shown("bg_kaku1"));
    EXPECT_TRUE(state().b_rock2);
    click_in("bg_kaku1", "bg1_y");
    // The confirmation is still closing, so the button can be hit again. One charge takes 20000 to
    // 10000; a second would leave 0.
    click_in("bg_kaku1", "bg1_y");
    EXPECT_EQ(prefs->get_int("score_point"), 10000);
    EXPECT_EQ(prefs->get_int("bg1"), 1);
    EXPECT_TRUE(find("bgkou_1")->find_descendant("kakaku_n")->active_self());
    frames(30);
    EXPECT_TRUE(shown("kura_kounyu"));
    // Its result window shows the backdrop just bought.
    EXPECT_TRUE(shown("bg_kounyu_pic1"));
    EXPECT_FALSE(shown("bg_kounyu_pic2"));
    EXPECT_FALSE(shown("kura_kounyu_icon"));
    // The backdrop just bought now behaves like the one owned from the start: a tap opens no
    // confirmation.
    click("bgkou_1");
    frames(30);
    EXPECT_FALSE(shown("bg_kaku1"));
}

TEST_F(Shop, TankPricesRiseWithEachTankUntilTheySellOut) {
    // Indexed by the extra tanks already owned: with none the next costs 10000, with six it costs
    // 600000. The eighth pass, k = 7, has no price, so the array is read only below 7.
    const int prices[] = {10000, 20000, 30000, 100000, 200000, 400000, 600000};
    for (int k = 0; k <= 7; ++k) {
        SCOPED_TRACE(k);
        prefs->set_int("suisou_k", k);
        // More than the dearest tank, so every refusal here comes from having them all.
        prefs->set_int("score_point", 1000000);
        enter("shop_main");
        EXPECT_EQ(text_of("l_sui"), std::to_string(k + 1));
        EXPECT_EQ(text_of("l_sui_k"), k < 7 ? std::to_string(prices[k]) : "sold out");
        click("suisou_buy");
        EXPECT_EQ(shown("sui_kaku"), k < 7);
        EXPECT_EQ(shown("sui_max"), k == 7);
        stop();
    }
}

TEST_F(Shop, ATankIsBoughtOnceWhateverTheTapsOnItsConfirmation) {
    prefs->set_int("score_point", 10000);
    enter("shop_main");
    click("suisou_buy");
    click_in("sui_kaku", "s_y");
    // The first tap has spent all the points and moved the price on to 20000. The second must
    // neither count another tank nor disturb the result window expected below.
    click_in("sui_kaku", "s_y");
    EXPECT_EQ(prefs->get_int("suisou_k"), 1);
    EXPECT_EQ(prefs->get_int("score_point"), 0);
    EXPECT_EQ(text_of("l_sui"), "2");
    EXPECT_EQ(text_of("l_sui_k"), "20000");
    frames(30);
    EXPECT_TRUE(shown("sui_kounyu"));
}

TEST_F(Shop, TheTankConfirmationShowsThePriceOfTheNextTankAfterAPurchase) {
    prefs->set_int("score_point", 100000);
    enter("shop_main");
    // Reads the price inside the confirmation, not the label of the same name on the shop page,
    // because the two could differ after a purchase.
    auto asked = [&] {
        return find("sui_kaku")->find_descendant("l_sui_k")->get<Label>()->text;
    };
    click("suisou_buy");
    EXPECT_EQ(asked(), "10000");
    click_in("sui_kaku", "s_y");
    frames(30);
    // Closes the result window through its own "retun2"; the window for too few points has a
    // button of that name too.
    click_in("sui_kounyu", "retun2");
    frames(40);
    click("suisou_buy");
    EXPECT_EQ(asked(), "20000");
}

TEST_F(Shop, TooFewPointsForATankShowThatWindow) {
    // One point short of the first tank's 10000. The refusal replaces the confirmation and takes
    // the lock.
    prefs->set_int("score_point", 9999);
    enter("shop_main");
    click("suisou_buy");
    EXPECT_TRUE(shown("sui_tarinai"));
    EXPECT_TRUE(state().b_rock);
}

TEST_F(Shop, TheFirstBackdropChoiceGivesTheDefault) {
    // The saved choice counts from 0 and the backdrop objects from 1, so 3 shows "bg04" and the
    // first choice saves 0 for "bg01".
    prefs->set_int("sui1_bg", 3);
    enter("main_s");
    EXPECT_TRUE(shown("bg04"));
    show("bg_panel");
    click_in("bg_panel", "kbg_1");
    EXPECT_EQ(prefs->get_int("sui1_bg"), 0);
    EXPECT_TRUE(shown("bg01"));
    EXPECT_FALSE(shown("bg04"));
}

TEST_F(Shop, TheBackdropChooserMarksTheBackdropOfTheShownTank) {
    // The first choice is the default, so purchased backdrops sit one place later in the chooser:
    // owning bg2 is what makes "kbg_3" available.
    prefs->set_int("bg2", 1);
    enter("main_s");
    show("bg_panel");
    EXPECT_TRUE(shown("kbg_1_now"));
    EXPECT_FALSE(shown("kbg_3_now"));
    click_in("bg_panel", "kbg_3");
    // Lets the panel close after the choice, so the marks are checked on a panel that has been
    // opened anew.
    frames(40);
    show("bg_panel");
    EXPECT_FALSE(shown("kbg_1_now"));
    EXPECT_TRUE(shown("kbg_3_now"));
}

// ---------------------------------------------------------------------------------------------
// The roster

TEST_F(Shop, AFullTankRefusesTheNinthSpaceAndLocksTheRows) {
    owns(1, 1);
    // Eight spaces is a full tank, so even a jellyfish that needs a single space must be refused.
    prefs->set_int("sui_max_1", 8);
    enter("main_s");
    show("k_1_panel");
    // The rows set themselves up from the state once the panel is shown, so a frame passes before
    // one is clicked.
    frames(1);
    const std::size_t mark = recorder.writes.size();
    click_in("k_1_panel", "k1_1_t");
    EXPECT_TRUE(shown("cansel_w"));
    EXPECT_TRUE(state().b_rock2);
    click_in("k_1_panel", "k1_1_t");  // under the window's lock: nothing
    EXPECT_TRUE(written_since(mark).empty());
    EXPECT_EQ(state().placement(1, 1), 1);
    // A single sound object shows that the second click was ignored altogether, not refused a
    // second time.
    EXPECT_EQ(count_objects("close_se(Clone)"), 1);
}

TEST_F(Shop, TheBigKindsGoOnlyIntoAnEmptyTank) {
    // This kind takes all eight spaces. From an empty tank the count goes from 0 to 8 and the
    // placement becomes 2, which is tank 1; with one space in use both stay as they were.
    for (int used : {0, 1}) {
        SCOPED_TRACE(used);
        owns(8, 1);
        prefs->set_int("kurage8_1_p", 1);
        prefs->set_int("sui_max_1", used);
        enter("main_s");
        show("k_8_panel");
        frames(1);
        click_in("k_8_panel", "k8_1_t");
        EXPECT_EQ(prefs->get_int("kurage8_1_p"), used == 0 ? 2 : 1);
        EXPECT_EQ(prefs->get_int("sui_max_1"), used == 0 ? 8 : 1);
        EXPECT_EQ(shown("cansel_w"), used != 0);
        // The jellyfish joins the water some time after the click, so two seconds pass before it
        // is looked for.
        frames(120);
        EXPECT_EQ(count_objects("k_8(Clone)_01"), used == 0 ? 1 : 0);
        stop();
    }
}

TEST_F(Shop, TheStorePagePromptComesOnceForItsJellyfish) {
    owns(2, 2);
    enter("main_s");
    show("k_2_panel");
    frames(1);
    click_in("k_2_panel", "k2_2_t");
    // Saved with the click itself, before the prompt is even visible. This flag is what keeps the
    // prompt from coming back later.
    EXPECT_EQ(prefs->get_int("saisoku2"), 1);
    EXPECT_TRUE(state().b_rock);
    // Half a second in, the list has gone and the prompt has not arrived; at 1.1 s it is up. The
    // lock is held across that gap, so nothing else can be opened in between.
    wait(0.5);
    EXPECT_FALSE(shown("k_2_panel"));
    EXPECT_FALSE(shown("saisoku_ui"));
    wait(0.6);
    EXPECT_TRUE(shown("saisoku_ui"));
    EXPECT_TRUE(state().b_rock);
    click_in("saisoku_ui", "sai_no");
    wait(0.6);
    EXPECT_FALSE(state().b_rock);

    show("k_2_panel");
    // Takes the same jellyfish out and puts it back, which would ask again if the flag were not
    // set. The wait of 1.5 s is longer than the prompt needed the first time.
    click_in("k_2_panel", "k2_2_s");
    click_in("k_2_panel", "k2_2_t");
    wait(1.5);
    EXPECT_FALSE(shown("saisoku_ui"));
    EXPECT_FALSE(state().b_rock);
}

TEST_F(Shop, YesToThePromptEndsEveryPromptAndOpensTheStorePage) {
    std::vector<std::string> opened;
    // Has to be set before enter() starts the engine. It collects the addresses, so no page is
    // really opened.
    setup.device.open_url = [&](const std::string& a) { opened.push_back(a); };
    enter("main_s");
    show("saisoku_ui");
    state().b_rock = true;
    const std::size_t mark = recorder.writes.size();
    click_in("saisoku_ui", "sai_ok");
    // All six flags are written, in order, though none of the prompts had been asked in this run.
    EXPECT_EQ(written_since(mark), (std::vector<std::string>{"saisoku1", "saisoku2", "saisoku3",
                                                             "saisoku4", "saisoku5", "saisoku6"}));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(state().b_rock);
}

TEST_F(Shop, TakingOutAJellyfishOfAnotherTankLowersThatTank) {
    owns(1, 2);
    prefs->set_int("kurage1_1_p", 4);  // tank 3
    prefs->set_int("kurage1_2_p", 2);  // tank 1, the shown one
    prefs->set_int("sui_max_3", 1);
    prefs->set_int("sui_max_1", 1);
    enter("main_s");
    frames(2);
    show("k_1_panel");
    frames(1);
    EXPECT_EQ(text_of("k_tank_1_1"), "3");
    click_in("k_1_panel", "k1_1_s");
    // The space is given back to the tank the jellyfish lived in, found from its placement of 4.
    // Tank 1, the one on screen, keeps its count of 1 and its own jellyfish.
    EXPECT_EQ(prefs->get_int("sui_max_3"), 0);
    EXPECT_EQ(prefs->get_int("kurage1_1_p"), 1);
    // The running state has to agree with the save, or the row would go on showing the old tank.
    EXPECT_EQ(state().placement(1, 1), 1);
    EXPECT_EQ(text_of("shiiku_t"), "1");
    frames(1);
    EXPECT_EQ(count_objects("k_1(Clone)_02"), 1);
    EXPECT_TRUE(shown("k1_1_t"));
    EXPECT_TRUE(shown("k_1_panel"));  // a take-out leaves the list open
}

TEST_F(Shop, ReturnAllOnAnEmptyTankOnlyRefreshes) {
    owns(1, 1);
    prefs->set_int("kurage1_1_p", 3);  // tank 2
    prefs->set_int("sui_max_2", 1);
    enter("main_s");
    show("kurage_dashi");
    // A wrong text planted beforehand makes the refresh visible: the label can only read "0" if
    // the click rewrote it.
    find_any("shiiku_t")->get<Label>()->text = "stale";
    const std::size_t mark = recorder.writes.size();
    click_in("kurage_dashi", "all_modoshi");
    EXPECT_TRUE(written_since(mark).empty());
    EXPECT_EQ(text_of("shiiku_t"), "0");
    // Entries are counted from 1, one for each kind. All eight are raised even though no jellyfish
    // had to move.
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(state().modoshi[static_cast<std::size_t>(k)]) << k;
    EXPECT_TRUE(log.contains("modoshi"));
}

TEST_F(Shop, ReturnAllEmptiesTheShownTankOnly) {
    owns(1, 3);
    // Two in tank 1, the one on screen, and one in tank 2. The third placement and the count of
    // tank 2 must come through unchanged.
    prefs->set_int("kurage1_1_p", 2);
    prefs->set_int("kurage1_2_p", 2);
    prefs->set_int("kurage1_3_p", 3);
    prefs->set_int("sui_max_1", 2);
    prefs->set_int("sui_max_2", 1);
    enter("main_s");
    frames(2);
    EXPECT_EQ(count_objects("k_1(Clone)"), 2);
    show("kurage_dashi");
    click_in("kurage_dashi", "all_modoshi");
    // The jellyfish are looked for a frame after the click, once their removal has been carried
    // out.
    frames(1);
    EXPECT_EQ(count_objects("k_1(Clone)"), 0);
    EXPECT_EQ(prefs->get_int("kurage1_1_p"), 1);
    EXPECT_EQ(prefs->get_int("kurage1_2_p"), 1);
    EXPECT_EQ(prefs->get_int("kurage1_3_p"), 3);
    EXPECT_EQ(prefs->get_int("sui_max_1"), 0);
    EXPECT_EQ(prefs->get_int("sui_max_2"), 1);
    EXPECT_EQ(state().s_time, 1);
}

TEST_F(Shop, ARosterRowShowsWhereItsJellyfishIs) {
    owns(2, 2);
    // One row of each sort results: the first jellyfish is in a tank and offers "_s" to take it
    // out, the second is in storage and offers "_t" to put it in, and the third and fourth are not
    // owned and show "_m".
    prefs->set_int("kurage2_1_p", 5);  // tank 4
    enter("main_s");
    show("k_2_panel");
    frames(1);
    EXPECT_TRUE(shown("k2_1_s"));
    EXPECT_FALSE(shown("k2_1_t"));
    EXPECT_EQ(text_of("k_tank_2_1"), "4");
    EXPECT_TRUE(shown("k2_2_t"));
    EXPECT_FALSE(shown("k2_2_s"));
    EXPECT_FALSE(shown("k2_2_m"));
    EXPECT_TRUE(shown("name_h2_2"));
    for (const char* row : {"k2_3", "k2_4"}) {
        EXPECT_TRUE(shown(std::string(row) + "_m")) << row;
        EXPECT_FALSE(shown(std::string(row) + "_t")) << row;
        EXPECT_FALSE(shown(std::string(row) + "_s")) << row;
    }
    EXPECT_FALSE(shown("name_h2_3"));
}

// ---------------------------------------------------------------------------------------------
// Naming

TEST_F(Shop, ABoughtJellyfishTakesTheTypedNameOrKeepsItsOwn) {
    struct Case {
        int kind;
        int owned_before;
        bool accept;
        const char* key;
    };
    // The name is saved under the number the new jellyfish gets, one more than were owned: with
    // three of kind 7 the key is k_name7_4. Kind 3 stands for those that can be owned once.
    const Case cases[] = {
        {2, 0, true, "k_name2_1"},
        {3, 0, true, "k_name3_1"},
        {7, 3, true, "k_name7_4"},
        {2, 1, false, "k_name2_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string k = std::to_string(c.kind);
        prefs->set_int("score_point", 1000000);
        // A name saved in advance tells the two outcomes apart: accepting overwrites it and
        // declining must leave it alone.
        prefs->set_text(c.key, "Default");
        owns(c.kind, c.owned_before);
        enter("shop_kurage");
        click("kura" + k);
        click_in("kura_kaku" + k, "kura" + k + "_y");
        // The field is filled when the purchase is made, before its window opens, hence find_any.
        // For the last case the text is the English name of kind 2 followed by 2.
        EXPECT_EQ(find_any("name_input")->get<TextInput>()->text,
                  std::string(catalogue::kind(c.kind).english) + std::to_string(c.owned_before + 1));
        frames(30);
        click(c.accept ? "kura_name_y" : "kura_name_n");
        frames(30);
        if (c.accept) {
            ASSERT_TRUE(shown("name_in"));
            // Looked up inside the window because the renaming panel has a field of the same name.
            find("name_in")->find_descendant("name_input")->get<TextInput>()->text = "くらら";
            click("ok_name");
        }
        frames(30);
        EXPECT_EQ(prefs->get_text(c.key), c.accept ? "くらら" : "Default");
        EXPECT_TRUE(shown("kura_kounyu"));
        stop();
    }
}

TEST_F(Shop, AJellyfishBoughtDuringTheVisitIsListedTheNextTimeItsConfirmationOpens) {
    prefs->set_int("score_point", 100000);
    enter("shop_kurage");
    // `first` and `second` say whether that jellyfish should be listed. The heading, the picture
    // and the notice for an empty list all follow `first`, since a single owned one is enough to
    // change them.
    auto listed = [&](bool first, bool second) {
        EXPECT_EQ(shown("kura_chip_2_1"), first);
        EXPECT_EQ(shown("kura_chip_2_2"), second);
        EXPECT_EQ(shown("kura_names2"), first);
        EXPECT_EQ(shown("kura_names_none2"), !first);
        EXPECT_EQ(shown("kura_kaku_pic2"), first);
        EXPECT_EQ(shown("kura_kaku_pic_n2"), !first);
        // The card is as tall as what it shows, about the centre it was built with.
        Object* ask = find("kura_kaku2");
        const Rect card = ask->find_descendant("kura_kaku2_card")->get<UiRect>()->rect;
        const Rect last =
            ask->find_descendant(first ? "kura_chip_2_1" : "kura_names_none2")->get<UiRect>()->rect;
        // Positions inside the card are measured from its top, so the bottom edge of the last item
        // shown plus the margin is the card's height.
        EXPECT_FLOAT_EQ(card.h, last.y + last.h + owned_names::kCardMargin);
        // The card grows and shrinks about a fixed middle: 180 + 920 / 2 = 640, whatever its
        // height.
        EXPECT_FLOAT_EQ(card.y + card.h / 2, 180.0f + 920.0f / 2);
    };
    click("kura2");
    listed(false, false);
    click_in("kura_kaku2", "kura2_y");
    frames(30);
    click("kura_name_y");
    frames(30);
    find("name_in")->find_descendant("name_input")->get<TextInput>()->text = "くらら";
    click("ok_name");
    frames(30);
    // The result window shows the kind just bought.
    EXPECT_TRUE(shown("kura_kounyu_pic2"));
    EXPECT_FALSE(shown("kura_kounyu_pic1"));
    EXPECT_FALSE(shown("kura_kounyu_icon"));
    click("retun_kou");
    frames(40);
    click("kura2");
    // Only the reopened confirmation is checked, because the list is brought up to date when it
    // opens.
    listed(true, false);
    EXPECT_EQ(text_of("name_2_1"), "くらら");
    // Its owned count too, which shares its name with the card's.
    EXPECT_EQ(find("kura_kaku2")->find_descendant("k_s2")->get<Label>()->text, "1");
}

TEST_F(Shop, RenamingSavesTheNameAndUpdatesItsLabelAtOnce) {
    owns(4, 2);
    prefs->set_text("k_name4_2", "Mastigias2");
    enter("main_s");
    show("k_4_panel");
    frames(1);
    click_in("k_4_panel", "name_h4_2");
    // The clicked row is remembered as a number in the state, and saving later goes by it. It
    // therefore must not change while the panel is open.
    EXPECT_EQ(state().name_no, 15);
    EXPECT_TRUE(state().b_rock2);
    // The panel takes a moment to copy the current name into its field; typing before that would
    // be overwritten.
    frames(2);
    TextInput& input = *find("kura_name")->find_descendant("name_input")->get<TextInput>();
    EXPECT_EQ(input.text, "Mastigias2");
    // A second rename button while the panel is open keeps the first jellyfish.
    click_in("k_4_panel", "name_h4_1");
    EXPECT_EQ(state().name_no, 15);
    input.text = "たこ";
    click_in("kura_name", "ok_name2");
    // Saved under the jellyfish clicked first. The label in the list follows within the same
    // click, and the lock is released with it.
    EXPECT_EQ(prefs->get_text("k_name4_2"), "たこ");
    EXPECT_EQ(text_of("name_4_2"), "たこ");
    EXPECT_FALSE(state().b_rock2);
    EXPECT_TRUE(log.contains("names+Mastigias2"));
}

// ---------------------------------------------------------------------------------------------
// Labels and tank stepping

TEST_F(Shop, LabelsShowTheStateByTheirNames) {
    enter("main_s");
    score& s = state();
    // With index 1 the second tank is on screen: "g_sui" reads 2 and "shiiku_t" reads sui_max[2],
    // since those counts are kept from 1. Six extra tanks make the next one number 7.
    s.suisou_f = 1;
    s.sui_max[2] = 6;
    s.suisou_k = 6;
    s.suisou_price = 600000;
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    // nullopt means the name is not one of the labels and its text is left alone. The ranges
    // differ: backdrops have eight names but seven prices, as the default is not for sale. "k_s01"
    // fails because of its leading zero.
    const Case cases[] = {
        {"shiiku_t", "6"},          {"g_sui", "2"},
        {"l_sui", "7"},             {"l_sui_k", "600000"},
        {"s_max", "8"},             {"kakaku8", "1000000"},
        {"k_m3", "1"},              {"h_ta7", "7"},
        {"kakaku_bg7", "1000000"},  {"name_j6", "かぶとくらげ"},
        {"name_e6", "Order Lobatea"}, {"name_bg_j8", "背景8"},
        {"name_bg_e1", "background1"}, {"m_size", "Msize"},
        {"kakaku9", std::nullopt},  {"name_bg_e9", std::nullopt},
        {"kakaku_bg8", std::nullopt}, {"k_s01", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(label_m::text_for(c.name, s), c.text) << c.name;
    // With all seven extras bought the text replaces the number, although suisou_price still holds
    // 600000.
    s.suisou_k = 7;
    EXPECT_EQ(label_m::text_for("l_sui_k", s), "sold out");
    // Index 8 would be a ninth tank, which does not exist, so there is no count to show.
    s.suisou_f = 8;
    EXPECT_EQ(label_m::text_for("shiiku_t", s), std::nullopt);
}

TEST(TankStepping, StepsRoundTheTanksOwned) {
    // `extra` counts the tanks beyond the first, so the valid values of `shown` run from 0 to
    // `extra`.
    struct Case {
        int shown, extra;
        bool forward;
        int next;
    };
    // With two extras, forward from 2 wraps to 0 and back from 0 wraps to 2. A tank that is not
    // owned, such as 5 with one extra, stays where it is instead of being wrapped into range.
    const Case cases[] = {
        {0, 1, true, 1}, {1, 1, true, 0}, {0, 1, false, 1}, {1, 1, false, 0}, {5, 1, true, 5},
        {2, 2, true, 0}, {2, 2, false, 1}, {0, 2, false, 2}, {5, 2, true, 5}, {7, 7, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next_m::stepped(c.shown, c.extra, c.forward), c.next)
            << c.shown << " of " << c.extra + 1;
}

TEST_F(Shop, TankSteppingReloadsOnlyWithMoreThanOneTank) {
    enter("main_s");
    EXPECT_TRUE(shown("next_m_off"));
    EXPECT_FALSE(shown("next_m_on"));
    click("next_m");
    EXPECT_FALSE(engine->fade().active);
    // The button answers with its sound even when there is nowhere to go.
    EXPECT_EQ(count_objects("open_se(Clone)"), 1);
    stop();

    prefs->set_int("suisou_k", 2);
    enter("main_s");
    EXPECT_TRUE(shown("next_m_on"));
    // The last of three tanks, so the step has to wrap to the first.
    state().suisou_f = 2;
    // Stepping works under the lock and releases it, so the reloaded aquarium does not begin
    // locked.
    state().b_rock = true;
    click("next_m");
    EXPECT_EQ(state().suisou_f, 0);
    EXPECT_FALSE(state().b_rock);
    EXPECT_EQ(engine->fade().target, "main_s");
    // Leaves time for the fade and the reload. The label then reads index 0 as tank 1.
    wait(1.0);
    EXPECT_EQ(text_of("g_sui"), "1");
}

}  // namespace
}  // namespace nl
