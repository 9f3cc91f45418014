// The way through the scenes: the first scene, "start", the loading scenes with their ad turn
// and dots, and back to the aquarium.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "scenes/first_scene.h"
#include "scenes/loading_scenes.h"
#include "scenes/scenes.h"
#include "state/FadeSample.h"
#include "state/score.h"
#include "test_support.h"
#include "timers_ads/koukoku_m.h"

namespace nl {
namespace {

using tests::GameRun;

// A run of the real scenes with the pointer dispatch, started on the first scene.
struct Game {
    // Members are built before this body runs, so the engine and the pointer dispatch already
    // exist here. The scenes have to be registered before one can be loaded by name. The single
    // frame at the end means a test begins with the first scene already running.
    explicit Game(Prefs& store, std::string language = "English") : run(store, language) {
        register_game_scenes(*run.engine);
        run.engine->set_input_system(&ui);
        run.engine->load_scene_now(run.engine->first_scene());
        run.frames(1);
    }
    Engine& e() { return *run.engine; }
    // Dereferences the lookup without a check, which holds because the first scene creates the
    // state object and that object survives later scene changes.
    score& s() { return *score::find(e()); }
    // A failed ASSERT leaves this helper, not the calling test, so a test goes on after a missing
    // button and fails again at its next check. The frame lets the click take effect before the
    // caller looks.
    void click(const char* name) {
        Object* o = e().find(name);
        ASSERT_NE(o, nullptr) << name;
        ui.click(*o);
        run.frames(1);
    }
    // Loads `scene` directly and lets its first frame run.
    void load(const char* scene) {
        // The load is asynchronous, so this runs one frame more than the constructor does after
        // its immediate load.
        e().load_scene_async(scene);
        run.frames(2);
    }
    int log_count(const char* line) const {
        int n = 0;
        for (const std::string& l : run.log.lines())
            n += l == line;
        return n;
    }
    // Keeps the order of the log, so comparing the result with a list checks which network came
    // when as well as how many ads were shown.
    std::vector<std::string> ad_lines() const {
        std::vector<std::string> out;
        for (const std::string& l : run.log.lines())
            if (l == kFirstShown || l == kSecondShown) out.push_back(l);
        return out;
    }
    // Closes the ad on the screen and gives both networks time to load the next.
    void close_ad() {
        ASSERT_NE(e().find("ad_close"), nullptr);
        ui.click(*e().find("ad_close"));
        // 60 frames are one second of game time.
        run.frames(60);
    }

    static constexpr const char* kFirstShown = "Ad shown: first network interstitial";
    static constexpr const char* kSecondShown = "Ad shown: second network interstitial";

    GameRun run;
    // Must stay below `run`: members are built in the order they are declared, and this one needs
    // the engine that `run` owns.
    UiSystem ui{*run.engine};
};

// A save with the tutorial at 100, which the ad turn takes as done. Its 5000 points differ from
// the 1500 of an empty store, so a test can tell a loaded save from a new game.
std::unique_ptr<Prefs> finished_tutorial_save() {
    auto store = make_memory_prefs();
    store->set_int("st_start01", 1);
    store->set_text("count_t", "60");
    store->set_int("tutorial", 100);
    store->set_int("score_point", 5000);
    return store;
}

TEST(SceneFlow, FirstSceneHoldsThePersistentStateAndTheStartButton) {
    auto store = make_memory_prefs();
    Game g(*store);
    EXPECT_EQ(g.e().active_scene(), kFirstScene);
    Object* state = g.e().find("score");
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state->get<score>(), nullptr);
    EXPECT_NE(state->get<koukoku_m>(), nullptr);
    EXPECT_TRUE(state->keeps_across_scenes());
    Object* start = g.e().find("start");
    ASSERT_NE(start, nullptr);
    // Asks the dispatch what lies under the middle of the button, which fails if another object
    // covers it.
    EXPECT_EQ(g.ui.hit_test(start->get<UiRect>()->screen_rect().center()), start);
    EXPECT_EQ(g.s().score_point, 1500);
}

TEST(SceneFlow, StartLeadsThroughLoadToTheAquariumOnTank1) {
    auto store = finished_tutorial_save();
    Game g(*store);
    // Any tank but the first would do: the value has to differ from 0 for the reset by the start
    // button to be visible.
    g.s().suisou_f = 4;
    g.s().b_rock = true;
    g.click("start");
    EXPECT_EQ(g.e().active_scene(), kFirstScene) << "locked: start does nothing";

    g.s().b_rock = false;
    g.click("start");
    EXPECT_EQ(g.s().suisou_f, 0);
    ASSERT_TRUE(g.run.run_until_scene("load", 5));
    g.s().b_rock = true;  // the loading scene clears it when it starts
    ASSERT_TRUE(g.run.run_until_scene("main_s", 10));
    EXPECT_FALSE(g.s().b_rock);
    EXPECT_TRUE(g.ad_lines().empty()) << "no ad on the way from the first scene";
    EXPECT_EQ(g.s().score_point, 5000);
    EXPECT_NE(g.e().find("Main Camera"), nullptr);
}

TEST(SceneFlow, ReturnsThroughLoad2AlternateTheTwoNetworksOnceTheTutorialIsDone) {
    auto store = finished_tutorial_save();
    Game g(*store);
    g.run.frames(60);  // both networks have loaded their interstitials
    g.load("main_s");
    const std::vector<std::string> expected = {Game::kFirstShown, Game::kSecondShown,
                                               Game::kFirstShown, Game::kSecondShown};
    // Four rounds take the counter through 1, 2, 3 and back to 0, while the networks go first,
    // second, first, second.
    for (int i = 0; i < 4; ++i) {
        g.load("shop_main");
        g.s().b_rock = true;
        // Full volume before each ad shows both the mute and the later return to the same level.
        g.run.audio.set_master_volume(1.0f);
        g.load("load2");
        EXPECT_EQ(g.e().active_scene(), "load2");
        EXPECT_FALSE(g.s().b_rock);
        EXPECT_EQ(g.run.audio.master_volume(), 0.0f) << "muted for the ad";
        EXPECT_EQ(g.s().koukoku_kaisu, (i + 1) % 4);
        // Compares the whole log of ads so far. In the second round, i = 1, it must be exactly
        // first, second, so an extra or repeated ad fails too.
        EXPECT_EQ(g.ad_lines(),
                  std::vector<std::string>(expected.begin(), expected.begin() + i + 1));
        ASSERT_TRUE(g.run.run_until_scene("main_s", 10));
        EXPECT_EQ(g.run.audio.master_volume(), 0.0f) << "the aquarium starts under the ad";
        g.close_ad();
        EXPECT_EQ(g.run.audio.master_volume(), 1.0f) << "the close gives the sound back";
    }
}

TEST(SceneFlow, NoAdWhileTheTutorialIsUnfinishedNorInLoad) {
    struct Case {
        int tutorial;
        const char* scene;
    };
    // Each case lacks one condition for an ad: the first two use the right scene with the tutorial
    // unfinished, the last has the tutorial done but goes through the other loading scene.
    for (const Case c : {Case{0, "load2"}, Case{5, "load2"}, Case{100, "load"}}) {
        auto store = finished_tutorial_save();
        Game g(*store);
        // Set on the live state after the save was read, because the save itself says 100.
        g.s().tutorial = c.tutorial;
        g.s().b_rock = true;
        g.run.audio.set_master_volume(1.0f);
        g.load(c.scene);
        EXPECT_EQ(g.e().active_scene(), c.scene);
        EXPECT_FALSE(g.s().b_rock) << c.scene;
        EXPECT_EQ(g.run.audio.master_volume(), 1.0f) << "sound kept as it was";
        EXPECT_EQ(g.s().koukoku_kaisu, 0);
        EXPECT_TRUE(g.ad_lines().empty()) << c.scene << " tutorial " << c.tutorial;
        EXPECT_TRUE(g.run.run_until_scene("main_s", 10));
    }
}

TEST(SceneFlow, LoadingTheFirstSceneAgainKeepsOneStateObject) {
    auto store = make_memory_prefs();
    Game g(*store);
    score* first = &g.s();
    // 7 and 3 are values a fresh state object would not have, since a new game starts with 1500
    // points. They show later that the old object was kept and not reset.
    first->score_point = 7;
    first->koukoku_kaisu = 3;
    g.e().load_scene_now(kFirstScene);
    g.run.frames(2);
    int states = 0, ads = 0;
    for (Object* o : g.e().all_objects()) {
        states += o->get<score>() != nullptr;
        ads += o->get<koukoku_m>() != nullptr;
    }
    EXPECT_EQ(states, 1);
    EXPECT_EQ(ads, 1);
    // Comparing addresses shows that the object left over is the first one, not a replacement
    // holding copied values.
    EXPECT_EQ(&g.s(), first);
    EXPECT_EQ(first->score_point, 7);
    EXPECT_EQ(first->koukoku_kaisu, 3);
    EXPECT_NE(g.e().find("start"), nullptr);
}

// The loading scene without its controller, so that it stays up.
void dots_only(Engine& e) {
    build_loading_scene(e);
    e.find("loading")->destroy();
}

TEST(LoadingDots, OneDotAtATimeStepping) {
    auto store = make_memory_prefs();
    GameRun run(*store);
    run.engine->register_scene("dots", dots_only);
    run.engine->load_scene_now("dots");
    // Writes the three dots as digits, so "010" means that just the middle one is visible.
    // find_any is needed because the dots that are off are inactive.
    auto shown = [&] {
        std::string s;
        for (const char* n : {"ten1", "ten2", "ten3"})
            s += run.engine->find_any(n)->active_in_hierarchy() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    run.frames(29);  // 0.48 s
    EXPECT_EQ(shown(), "100");
    // 31 frames in all, 0.52 s, so the first half second has passed. The next two steps of 30
    // frames end at 61 and 91 frames, just past 1.0 s and 1.5 s.
    run.frames(2);
    EXPECT_EQ(shown(), "010");
    run.frames(30);
    EXPECT_EQ(shown(), "001");
    run.frames(30);
    EXPECT_EQ(shown(), "100");
    // Ends at 123 frames. Four half seconds are 120, and the pause after a full round delays this
    // step by one more frame, so two frames are left as margin.
    run.frames(32);  // one frame's pause, then the next half second
    EXPECT_EQ(shown(), "010");
}

TEST(FadeSample, FadesToScene1OverTwoSeconds) {
    auto store = make_memory_prefs();
    GameRun run(*store);
    auto& f = run.engine->create("fade").add<FadeSample>();
    // No frame runs after this call: the test looks at the fade request itself, not at the scene
    // change that would follow.
    f.FadeScene();
    EXPECT_TRUE(run.engine->fade().active);
    EXPECT_EQ(run.engine->fade().target, "Scene1");
    EXPECT_EQ(run.engine->fade().out_seconds, 2.0);
}

}  // namespace
}  // namespace nl
