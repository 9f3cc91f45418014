// Taking a picture of the tank and sharing it, and the screen recorder, on a screen that the test
// stands in for: the capture writes a small file and notes whether the capture button was shown.
#include <filesystem>
#include <fstream>
#include <string>

#include "extras/CaptureAndShareImage.h"
#include "extras/ScreenRecorder.h"
#include "platform/share.h"
#include "test_aquarium_support.h"

namespace nl::tests {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own data folder and puts recording callbacks in place of the
// device's capture and share calls. A test drives the scene with clicks and frames, then reads
// what the callbacks noted.
class Share : public Aquarium {
protected:
    Share() {
        folder = fs::temp_directory_path() /
                 ("nl-share-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, so leftovers go first: an old picture in it
        // would push a new one to a numbered name and break the expected file names.
        fs::remove_all(folder);
        fs::create_directories(folder);
        setup.device.data_dir = folder.string();
        // The button is looked up at the moment of capture and its state is noted before the
        // outcome is decided, so a failed attempt leaves an entry too.
        setup.device.capture_screen = [this](const std::string& path) {
            Object* b = engine->find_any("cap_b");
            button_in_picture.push_back(b && b->active_in_hierarchy());
            if (!screen_works) return false;
            std::ofstream(path) << "png";
            return true;
        };
        setup.device.share = [this](const ShareRequest& r) { shared.push_back(r); };
    }
    ~Share() override {
        // Stops the engine while the members still exist. The callbacks hold this object, and its
        // vectors and folder are destroyed before the base class's destructor runs.
        stop();
        fs::remove_all(folder);
    }

    // The main scene in viewing mode, as "kansyou" leaves it.
    void watch() {
        start();
        frames(2);
        find_any("ui_top")->set_active(false);
        find_any("cap")->set_active(true);
        frames(1);
    }

    fs::path folder;
    // When false, the capture reports failure and writes no file.
    bool screen_works = true;
    // One entry for each capture attempt, true if "cap_b" was active in the hierarchy at that
    // moment.
    std::vector<bool> button_in_picture;
    std::vector<ShareRequest> shared;
};

TEST(PictureName, IsTheLocalTimeWithTheHourOnTheTwelveHourClock) {
    struct Case {
        CivilTime t;
        const char* name;
    };
    // The hours 13 and 1 both become "01", and 0 and 12 both become "12", so two times twelve
    // hours apart give the same name. The milliseconds fill the last three digits: 23:59:01.007
    // ends in "115901007".
    for (const Case& c : {Case{{2025, 1, 31, 13, 5, 9, 42}, "20250131010509042"},
                          Case{{2025, 1, 31, 1, 5, 9, 42}, "20250131010509042"},
                          Case{{2026, 12, 24, 0, 0, 0, 0}, "20261224120000000"},
                          Case{{2026, 12, 24, 12, 30, 59, 999}, "20261224123059999"},
                          Case{{2026, 7, 4, 23, 59, 1, 7}, "20260704115901007"}})
        EXPECT_EQ(CaptureAndShareImage::picture_name(c.t), c.name);
}

TEST_F(Share, APressHidesTheButtonTakesThePictureWithoutItAndSharesIt) {
    watch();
    // Set right before the press, because the expected file name carries exactly this time, with
    // 13 written as 01.
    clock.set(ticks_from_civil({2025, 1, 31, 13, 5, 9, 42}));
    click("cap_b");
    // Checked before a frame has run: the click itself hides the button and sets the flag that
    // turns further presses away.
    EXPECT_FALSE(shown("cap_b"));
    EXPECT_TRUE(state().cap);
    frames(4);
    ASSERT_EQ(button_in_picture, std::vector<bool>{false}) << "the button is not in the picture";
    ASSERT_EQ(shared.size(), 1u);
    const auto& s = part<CaptureAndShareImage>(*find("Main Camera"));
    EXPECT_EQ(s.fileName, "20250131010509042.png");
    EXPECT_EQ(shared[0].text, "Nerilune");
    EXPECT_FALSE(shared[0].url.empty());
    EXPECT_EQ(shared[0].image_path, (folder / s.fileName).string());
    EXPECT_TRUE(fs::exists(shared[0].image_path));
    EXPECT_TRUE(shown("cap_b")) << "back as soon as the request is handed over";
    EXPECT_FALSE(s.isShoot);

    // Within 2 s of the accepted press, another is ignored; after them, it is taken.
    click("cap_b");
    frames(4);
    EXPECT_EQ(shared.size(), 1u);
    EXPECT_TRUE(shown("cap_b"));
    // Together with the frames already run since the first press, this passes the 2 s, so the flag
    // is down and the next click counts.
    wait(2.0);
    EXPECT_FALSE(state().cap);
    click("cap_b");
    frames(4);
    EXPECT_EQ(shared.size(), 2u);
    EXPECT_NE(shared[1].image_path, shared[0].image_path);
}

TEST_F(Share, APictureTwelveHoursLaterToTheMillisecondKeepsTheFirst) {
    const Ticks at = ticks_from_civil({2025, 1, 31, 1, 5, 9, 42});
    std::ofstream(folder / "20250131010509042.png") << "the first picture";
    std::ofstream(folder / "20250131010509042-2.png") << "the second";
    // The plain name and "-2" are both taken, so the search ends at "-3". One second later the
    // plain name is free and gets no number.
    EXPECT_EQ(CaptureAndShareImage::free_file_name(folder.string(), at), "20250131010509042-3.png");
    EXPECT_EQ(CaptureAndShareImage::free_file_name(folder.string(), at + kTicksPerSecond),
              "20250131010510042.png");

    watch();
    // 01:05:09.042 plus twelve hours is 13:05:09.042, which has the same plain name, so the press
    // must also end at "-3".
    clock.set(at + 12 * 3600 * kTicksPerSecond);
    click("cap_b");
    frames(4);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(fs::path(shared[0].image_path).filename(), "20250131010509042-3.png");
    // Reading the text back shows that the first file was not overwritten, which its mere
    // existence would not prove.
    std::ifstream first(folder / "20250131010509042.png");
    std::string kept;
    std::getline(first, kept);
    EXPECT_EQ(kept, "the first picture");
}

TEST_F(Share, APictureNeverWrittenKeepsTheButtonHiddenAndSharesNothing) {
    screen_works = false;
    watch();
    click("cap_b");
    // Longer than the 2 s in which presses are ignored, so the button is still hidden because the
    // picture is missing and not because of that delay.
    wait(3.0);
    EXPECT_TRUE(shared.empty());
    EXPECT_FALSE(shown("cap_b"));
    EXPECT_TRUE(part<CaptureAndShareImage>(*find("Main Camera")).isShoot);
    EXPECT_TRUE(log.contains("No picture could be taken for " +
                             part<CaptureAndShareImage>(*find("Main Camera")).fileName));
}

TEST_F(Share, TheRecordersFirstFileComesInTheThirdFrame) {
    start();
    frames(1);
    ScreenRecorder* rec = nullptr;
    {
        Engine::BuildScope scope(*engine);
        rec = &engine->create("recorder").add<ScreenRecorder>();
        // Set while the build scope is open. Once it closes, and before another frame runs, the
        // recorder is already recording, has set both frame rates to 30 and has made its folder.
        rec->autoRecord = true;
    }
    EXPECT_TRUE(rec->recording());
    EXPECT_EQ(engine->capture_framerate(), 30);
    EXPECT_EQ(engine->target_framerate(), 30);
    EXPECT_TRUE(fs::is_directory(folder / "Capture"));
    // Two frames pass without a file and the third writes number 1, so file n comes in frame n + 2
    // and number 0 is never written.
    frames(2);
    EXPECT_FALSE(fs::exists(folder / "Capture/frame0001.png"));
    frames(1);
    EXPECT_TRUE(fs::exists(folder / "Capture/frame0001.png"));
    EXPECT_FALSE(fs::exists(folder / "Capture/frame0000.png"));
    // 3 + 58 makes 61 frames, the one in which file 59 is due.
    frames(58);
    EXPECT_TRUE(log.contains("1 seconds elapsed."));
    EXPECT_TRUE(fs::exists(folder / "Capture/frame0059.png"));
    EXPECT_EQ(ScreenRecorder::frame_name(12), "Capture/frame0012.png");
}

}  // namespace
}  // namespace nl::tests
