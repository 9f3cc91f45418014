// The display-language switch and the master sound switch.
#include <gtest/gtest.h>

#include "extras/LocalizeSwitch.h"
#include "extras/sound_onoff.h"
#include "state/score.h"
#include "test_support.h"

namespace nl {
namespace {

using tests::GameRun;

struct Pair {
    Object* holder;
    Object* jpn;
    Object* eng;
};

// Both links are set before the build scope closes on return. The test checks the labels without
// running a frame, so the switch must have picked one by then.
Pair make_pair(Engine& e) {
    Engine::BuildScope scope(e);
    Object& holder = e.create("holder");
    Object& jpn = e.create("label_j", &holder);
    Object& eng = e.create("label_e", &holder);
    auto& sw = holder.add<LocalizeSwitch>();
    sw.objJPN = &jpn;
    sw.objENG = &eng;
    return {&holder, &jpn, &eng};
}

TEST(LocalizeSwitch, ShowsTheVersionOfTheSystemLanguageEachTimeItIsEnabled) {
    struct Case {
        const char* language;
        bool japanese;
    };
    // Only Japanese selects the Japanese label; an empty language name falls to the English one
    // like any other.
    for (const Case c :
         {Case{"Japanese", true}, Case{"French", false}, Case{"English", false}, Case{"", false}}) {
        auto store = make_memory_prefs();
        GameRun run(*store, c.language);
        Pair p = make_pair(*run.engine);
        EXPECT_EQ(p.jpn->active_self(), c.japanese) << c.language;
        EXPECT_EQ(p.eng->active_self(), !c.japanese) << c.language;

        // A change of the device language shows on the next enabling, not before.
        run.language = c.japanese ? "German" : "Japanese";
        EXPECT_EQ(p.jpn->active_self(), c.japanese);
        // Turning the holder off and on is what makes the switch read the language again. Its
        // labels are children of the holder, so the test looks at their own active flags.
        p.holder->set_active(false);
        p.holder->set_active(true);
        EXPECT_EQ(p.jpn->active_self(), !c.japanese) << c.language;
        EXPECT_EQ(p.eng->active_self(), c.japanese) << c.language;
    }
}

TEST(SoundOnOff, AppliesTheSavedSwitchToTheMasterVolume) {
    struct Case {
        int sound_sw;
        float start_volume;
        float expected;
    };
    // A saved switch other than 0 or 1 is damage and loads as 0, sound on.
    for (const Case c :
         {Case{0, 0.0f, 1.0f}, Case{1, 1.0f, 0.0f}, Case{2, 0.0f, 1.0f}, Case{-3, 1.0f, 1.0f}}) {
        auto store = make_memory_prefs();
        store->set_int("st_start01", 1);
        store->set_int("sound_sw", c.sound_sw);
        GameRun run(*store);
        run.audio.set_master_volume(c.start_volume);
        // The state object has to exist before the first frame, since the switch takes the saved
        // value from it.
        run.engine->create("score").add<score>();
        auto& sw = run.engine->create("Main Camera").add<sound_onoff>();
        run.frames(1);
        EXPECT_EQ(run.audio.master_volume(), c.expected) << "sound_sw " << c.sound_sw;

        sw.s_off();
        EXPECT_EQ(run.audio.master_volume(), 0.0f);
        sw.s_on();
        EXPECT_EQ(run.audio.master_volume(), 1.0f);
        sw.s_off();
        // Starting from silence, s_onoff brings back the volume of the loaded switch: 0 when it is
        // 1, otherwise full. The direct s_off and s_on calls before it must not have changed that
        // switch.
        sw.s_onoff();
        EXPECT_EQ(run.audio.master_volume(), c.sound_sw == 1 ? 0.0f : 1.0f);
    }
}

TEST(SoundOnOff, WithoutAStateObjectLeavesTheVolume) {
    auto store = make_memory_prefs();
    GameRun run(*store);
    // A quarter is neither of the two volumes the component sets, so any write to it would show.
    run.audio.set_master_volume(0.25f);
    run.engine->create("Main Camera").add<sound_onoff>();
    run.frames(1);
    EXPECT_EQ(run.audio.master_volume(), 0.25f);
}

}  // namespace
}  // namespace nl
