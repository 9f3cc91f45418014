// Clips registered by handle, what the output reports as playing, and audio sources on the game
// clock.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/audio.h"
#include "test_engine_support.h"

namespace nl::testing {
namespace {

// Checks the audio layer without a sound device, from the clip library up to sources living in an
// engine. A clip is registered once under its name and from then on goes by the handle it got,
// which the output and the sources both use to play it. The output ties each playing sound to an
// owner's address, so a stop ends that owner's sound alone. The last test drives sources by
// stepping engine frames, so playing time is game time, not real time. Clips made here hold four
// zero samples whatever their stated seconds.
ClipSource clip(std::string name, ClipKind kind = ClipKind::effect, double seconds = 0.5) {
    return ClipSource{std::move(name), kind, seconds,
                      in_one_block([] { return std::vector<float>(4, 0.0f); })};
}

TEST(ClipLibrary, HandsOutHandlesAndRefusesWhatCannotPlay) {
    ClipLibrary lib;
    const ClipId tap = lib.add(clip("tap"));
    const ClipId bgm = lib.add(clip("bgm1", ClipKind::music, 60.0));
    EXPECT_TRUE(tap);
    EXPECT_NE(tap, bgm);
    EXPECT_EQ(lib.find("bgm1"), bgm);
    EXPECT_EQ(lib.source(tap).name, "tap");
    EXPECT_EQ(lib.all().size(), 2u);

    // Its name is still free, so the missing render function alone can cause the refusal.
    ClipSource no_render = clip("silent");
    no_render.render = nullptr;
    EXPECT_THROW(lib.add(clip("tap")), std::invalid_argument) << "a name is taken once";
    EXPECT_THROW(lib.add(clip("")), std::invalid_argument);
    EXPECT_THROW(lib.add(clip("short", ClipKind::effect, 0.0)), std::invalid_argument);
    EXPECT_THROW(lib.add(std::move(no_render)), std::invalid_argument);
    EXPECT_THROW(lib.find("bgm9"), std::out_of_range);
    EXPECT_THROW(lib.source(ClipId{}), std::out_of_range);
    EXPECT_THROW(lib.source(ClipId{7}), std::out_of_range);
    EXPECT_FALSE(lib.has("bgm9"));
}

TEST(AudioOutput, ReportsTheMusicAndTheSoundsStarted) {
    SilentAudio out;
    const ClipId tap = out.clips().add(clip("tap", ClipKind::effect, 0.3));
    const ClipId one = out.clips().add(clip("bgm1", ClipKind::music, 60.0));
    const ClipId two = out.clips().add(clip("bgm2", ClipKind::music, 70.0));
    // Only the addresses matter: each stands for one owner.
    int a = 0, b = 0, c = 0;

    EXPECT_EQ(out.music(), "");
    out.play(one, true, 1.0f, &a);
    out.play(tap, false, 1.0f, &c);
    EXPECT_EQ(out.music(), "bgm1");
    // The new piece starts before the old one's object goes at the end of the frame.
    out.play(two, true, 1.0f, &b);
    out.stop(&a);
    EXPECT_EQ(out.music(), "bgm2");
    // Starts are listed in order, bgm1 included though it has stopped by now; taking the list
    // empties it.
    EXPECT_EQ(out.take_started(), (std::vector<std::string>{"bgm1", "tap", "bgm2"}));
    EXPECT_TRUE(out.take_started().empty());
    out.stop(&b);
    EXPECT_EQ(out.music(), "");

    EXPECT_DOUBLE_EQ(out.clip_length(tap), 0.3);
    // An empty handle has length zero, while one never handed out throws.
    EXPECT_DOUBLE_EQ(out.clip_length(ClipId{}), 0.0);
    EXPECT_THROW(out.clip_length(ClipId{9}), std::out_of_range);
    EXPECT_THROW(out.play(ClipId{9}, false, 1.0f, &a), std::out_of_range);
    EXPECT_DOUBLE_EQ(SilentAudio(2.0).clip_length(ClipId{}), 0.0);

    for (const auto& [in, expected] :
         {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {0.0f, 0.0f}}) {
        out.set_master_volume(in);
        EXPECT_EQ(out.master_volume(), expected) << in;
    }
}

class AudioSourceTest : public EngineTest {
protected:
    AudioSourceTest() { device.audio = &audio; }
    // The sources stop on the way out, while the output is still there.
    ~AudioSourceTest() override { engine.shutdown(); }
    // Being a member of the derived class, this is destroyed before the base's engine, hence the
    // shutdown in the destructor.
    SilentAudio audio;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOrUntilStoppedWhenLooping) {
    const ClipId tap = audio.clips().add(clip("tap", ClipKind::effect, 0.5));
    const ClipId bgm = audio.clips().add(clip("bgm1", ClipKind::music, 60.0));
    auto& once = engine.create("once").add<AudioSource>();
    once.clip = tap;
    once.play();
    // 29 frames are 0.483 s and 31 are 0.517 s, either side of the clip's 0.5 s.
    frames(29);
    EXPECT_TRUE(once.is_playing());
    frames(2);
    EXPECT_FALSE(once.is_playing());

    Object& music = engine.create("music");
    {
        // The scope holds back creation until the clip and flags are set, as play_on_create needs
        // them.
        Engine::BuildScope scope(engine);
        auto& src = music.add<AudioSource>();
        src.clip = bgm;
        src.loop = true;
        src.play_on_create = true;
    }
    EXPECT_EQ(audio.music(), "bgm1");
    // 70 s of frames outlast the 60 s clip, so only looping keeps it playing.
    frames(60 * 70);
    EXPECT_TRUE(music.get<AudioSource>()->is_playing());
    music.destroy();
    frames(1);
    EXPECT_EQ(audio.music(), "") << "a destroyed source stops";

    auto& empty = engine.create("empty").add<AudioSource>();
    empty.play();
    EXPECT_FALSE(empty.is_playing()) << "no clip plays nothing";
}

}  // namespace
}  // namespace nl::testing
