// Music and the sound switch in the aquarium: the piece that plays, the choice panel's marks, the
// switch and what the ad flows do to the volume.
#include "extras/bgm_no.h"
#include "extras/sound_onoff.h"
#include "test_aquarium_support.h"

namespace nl::tests {
namespace {

class Sound : public Aquarium {
protected:
    AudioOutput& audio() { return app->audio(); }
    bgm_no& music() { return part<bgm_no>(*find("bgm_no")); }
    bool mark_shown(int piece) {
        Object* o = find_any("bgm" + std::to_string(piece) + "s");
        return o && o->active_self();
    }
    // The choice panel as the menu opens it.
    void open_music_panel() {
        find_any("ongaku_panel")->set_active(true);
        frames(1);
    }
    int marks_shown() {
        int n = 0;
        for (int p = 1; p <= 8; ++p)
            n += mark_shown(p);
        return n;
    }
};

TEST_F(Sound, AFreshInstallPlaysPieceOneWithSoundOn) {
    start();
    frames(2);
    EXPECT_EQ(audio().master_volume(), 1.0f);
    EXPECT_EQ(audio().music(), "bgm1");
    EXPECT_TRUE(mark_shown(1));
    EXPECT_EQ(marks_shown(), 1);
    open_music_panel();
    EXPECT_TRUE(shown("sound_on"));
    EXPECT_FALSE(shown("sound_off"));
}

TEST_F(Sound, ChoosingAPieceSavesItReplacesTheMusicAndMovesTheMark) {
    start();
    frames(2);
    open_music_panel();
    audio().take_started();
    click("bgm5");
    frames(1);
    EXPECT_EQ(prefs->get_int("bgm_nok"), 4);
    EXPECT_EQ(audio().music(), "bgm5");
    EXPECT_EQ(count_objects("bgm5(Clone)"), 1);
    EXPECT_EQ(count_objects("bgm1(Clone)"), 0) << "the old piece is gone";
    EXPECT_TRUE(mark_shown(5));
    EXPECT_EQ(marks_shown(), 1);
    EXPECT_EQ(audio().take_started(), std::vector<std::string>{"bgm5"}) << "no click sound";

    // The same piece again starts it from its beginning: a new instance.
    Object* before = find("bgm5(Clone)");
    click("bgm5");
    frames(1);
    EXPECT_NE(find("bgm5(Clone)"), before);
    EXPECT_EQ(count_objects("bgm5(Clone)"), 1);

    // The choice outlives the run.
    restart();
    frames(2);
    EXPECT_EQ(audio().music(), "bgm5");
    EXPECT_TRUE(mark_shown(5));
}

TEST_F(Sound, AStoredChoiceThatIsNoPieceLeavesTheSceneSilent) {
    for (int stored : {-1, 8, 1000}) {
        prefs->set_int("bgm_nok", stored);
        start();
        frames(2);
        EXPECT_EQ(audio().music(), "") << stored;
        EXPECT_EQ(marks_shown(), 0) << stored;
        EXPECT_TRUE(log.contains("bgm_nok " + std::to_string(stored) + " is no piece; no music"));
        // A piece chosen on the panel plays as usual.
        open_music_panel();
        click("bgm2");
        frames(1);
        EXPECT_EQ(audio().music(), "bgm2");
        EXPECT_EQ(prefs->get_int("bgm_nok"), 1);
        stop();
    }
}

TEST_F(Sound, TheSwitchSavesMutesAndTheNextSceneStartsMuted) {
    start();
    frames(2);
    open_music_panel();
    audio().take_started();
    click("sound_b");
    frames(1);
    EXPECT_EQ(prefs->get_int("sound_sw"), 1);
    EXPECT_EQ(state().sound_sw, 1);
    EXPECT_EQ(audio().master_volume(), 0.0f);
    EXPECT_TRUE(shown("sound_off"));
    EXPECT_FALSE(shown("sound_on"));
    EXPECT_EQ(audio().take_started(), std::vector<std::string>{"open"}) << "the click comes first";

    // Something else sets the volume (an ad closing, say); the next scene applies the switch.
    audio().set_master_volume(1.0f);
    engine->load_scene_now("main_s");
    frames(2);
    EXPECT_EQ(audio().master_volume(), 0.0f);
    open_music_panel();
    EXPECT_TRUE(shown("sound_off"));
    restart();
    frames(2);
    EXPECT_EQ(audio().master_volume(), 0.0f);

    open_music_panel();
    click("sound_b");
    frames(1);
    EXPECT_EQ(prefs->get_int("sound_sw"), 0);
    EXPECT_EQ(audio().master_volume(), 1.0f);
    EXPECT_TRUE(shown("sound_on"));
}

TEST_F(Sound, AfterAnAdTheVolumeFollowsTheSwitch) {
    for (int sound_sw : {0, 1}) {
        prefs->set_int("sound_sw", sound_sw);
        start();
        frames(2);
        auto& sw = part<sound_onoff>(*find("Main Camera"));
        sw.s_off();  // the ad shows
        EXPECT_EQ(audio().master_volume(), 0.0f);
        sw.s_onoff();  // it closes
        EXPECT_EQ(audio().master_volume(), sound_sw == 0 ? 1.0f : 0.0f) << sound_sw;
        stop();
    }
}

TEST_F(Sound, ASwitchValueThatIsNeitherOnNorOffOnlyClicks) {
    // A loaded value is kept to 0 or 1; this is one that something set in memory.
    start();
    frames(2);
    state().sound_sw = 2;
    audio().set_master_volume(0.5f);
    open_music_panel();
    audio().take_started();
    click("sound_b");
    frames(1);
    EXPECT_EQ(state().sound_sw, 2);
    EXPECT_FALSE(prefs->has("sound_sw") && prefs->get_int("sound_sw") == 1);
    EXPECT_EQ(audio().master_volume(), 0.5f);
    EXPECT_EQ(audio().take_started(), std::vector<std::string>{"open"});
}

}  // namespace
}  // namespace nl::tests
