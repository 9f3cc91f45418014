// The script driver on a small game of its own: two scenes, buttons (one covered by a panel),
// a label, a text input, a hidden object and a field table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/script.h"
#include "platform/fields.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "temp_folder.h"

namespace nl {
namespace {

// Counts its clicks in the store under its object's name.
class ClickCounter : public Component {
public:
    // The count goes under the object's name, and a missing key reads as 0, so the first click
    // stores 1. An object that was not clicked has no key at all, which scripts check with
    // "absent".
    void on_click() override {
        Prefs& p = engine().prefs();
        p.set_int(object().name(), p.get_int(object().name()) + 1);
        // The load finishes later, so a script has to follow this click with wait-scene.
        if (object().name() == "go") engine().load_scene_async("second");
    }
};

// Counts runs in the store and in the log, and frames in memory.
class Runner : public Component {
public:
    // Kept in the component alone, so a restart begins again at 0 while the run count in the store
    // goes on.
    std::int64_t frames = 0;
    std::int64_t draw = 0;
    // Runs once for each start or restart of the game. A fresh store reads 0 and becomes 1, which
    // is how scripts tell how many games have run on the same data.
    void on_create() override {
        const int runs = engine().prefs().get_int("runs") + 1;
        engine().prefs().set_int("runs", runs);
        engine().device().log->write("run " + std::to_string(runs));
        // Must stay the first draw taken from the engine's generator, because the seed test
        // compares it with the first draw of a Random of its own.
        draw = engine().random().range(0, 1'000'000);
    }
    // Does not run while the game is paused, which the pause script relies on.
    void on_frame() override { ++frames; }
};

// Makes an object that takes part in the hit test, as the true passed to UiRect asks, and counts
// its clicks. The engine owns the object; the reference is for callers that want to add more.
Object& button(Engine& e, const char* name, Rect r) {
    Object& o = e.create(name);
    o.add<UiRect>(r, true);
    o.add<Button>();
    o.add<ClickCounter>();
    return o;
}

// Registers builders rather than objects, so the first scene is made anew on each start and
// restart. The scripts below depend on these names, sizes and positions.
void register_test_game(Engine& e) {
    e.register_scene("first", [](Engine& en) {
        en.create("game").add<Runner>();
        button(en, "hello", {100, 100, 200, 80});
        // Spans y 0 to 200 over the full width and takes hits, so a tap at 200,140 stops here
        // although "hello" lies at y 100 to 180.
        en.create("cover").add<UiRect>(Rect{0, 0, 720, 200}, true);  // drawn over "hello"
        button(en, "tapme", {100, 300, 200, 80});
        button(en, "go", {100, 500, 200, 80});
        // Shows the device's language, which lets a script check its language command through the
        // text of "title".
        en.create("title").add<Label>(en.device().system_language(), 32.0f);
        Object& input = en.create("name_input");
        input.add<UiRect>(Rect{100, 700, 400, 80}, true);
        // Exactly the bytes of Kura "chan", counting the space and both quotes: 4 + 1 + 6. The
        // type script sends more to see it cut there.
        input.add<TextInput>().max_bytes = 11;
        en.create("hidden_thing").set_active(false);
        // Three decimals, so that rounding to two shows: 1.234 becomes 1.23 and 3.456 becomes
        // 3.46.
        en.create("drift_1").transform().set_position(Vec3(1.234f, -2.0f, 3.456f));
        // Shares the prefix but is inactive, so a dump of positions for "drift" has to leave it
        // out.
        Object& gone = en.create("drift_2");
        gone.set_active(false);
    });
    // Has one marker and nothing from the first scene, so "hello" being absent proves that the old
    // scene is gone.
    e.register_scene("second", [](Engine& en) { en.create("second_marker"); });
    e.set_first_scene("first");
}

// Dereferenced without a check, so kScriptDefaultClock has to be a text that parse_iso_local
// accepts. It is the zero point of the wall_ms field.
const Ticks kDefaultClock = *parse_iso_local(kScriptDefaultClock);

// The getters hold the Runner pointer and a reference to the engine, so a table may be used only
// while both live. Values are read when a getter is called, not when the table is built.
FieldTable test_fields(Engine& e) {
    Runner* r = e.find_component<Runner>("game");
    // The second scene has no "game" object and therefore offers no fields.
    if (!r) return {};
    return {
        {"frames", [r] { return FieldValue(r->frames); }},
        {"draw", [r] { return FieldValue(r->draw); }},
        {"wall_ms",
         [&e] { return FieldValue((e.device().clock->now() - kDefaultClock) / 10'000); }},
        {"hour",
         [&e] { return FieldValue(std::int64_t{civil_from_ticks(e.device().clock->now()).hour}); }},
        {"net", [&e] { return FieldValue(e.device().network_reachable()); }},
        {"speed", [] { return FieldValue(0.1f); }},
        {"name",
         [&e] {
             // Looked up on each read, so a missing input gives an empty text and no stale pointer
             // is kept.
             auto* t = e.find_component<TextInput>("name_input");
             return FieldValue(t ? t->text : std::string());
         }},
    };
}

class Driver : public testing::TempFolder {
protected:
    // The base class goes first because it prepares the temporary folder that the tests write to.
    void SetUp() override {
        TempFolder::SetUp();
        hooks_.register_scenes = register_test_game;
        hooks_.fields = test_fields;
        // Only counts the calls, which is enough to tell how often the driver asks for a reset.
        hooks_.reset_class_state = [this] { ++resets_; };
    }
    // Runs a script; the data folder does not exist beforehand, so the driver makes it.
    int run(const std::string& script, DisplayOpener window = nullptr) {
        // Each call overwrites the script but names the same data folder, so two runs in one test
        // share a save, log and lock unless the test removes them.
        const std::string path = in_folder("test.script").string();
        std::ofstream(path) << script;
        ScriptOptions o;
        o.script_path = path;
        o.data_dir = (in_folder("data")).string();
        o.language = "English";
        // The flag follows from whether an opener was passed, so the two options cannot disagree.
        o.window = static_cast<bool>(window);
        o.open_display = window;
        // String streams catch what the driver prints, so that tests can search it after the run.
        std::ostringstream out, err;
        const int rc = run_script(o, hooks_, out, err);
        out_ = out.str();
        err_ = err.str();
        return rc;
    }

    GameHooks hooks_;
    int resets_ = 0;
    // Output of the latest run only; the next call to run replaces both.
    std::string out_, err_;
};

struct Case {
    const char* name;
    const char* script;
    // 0 when the expectations hold, 1 when at least one fails, 2 when the script is wrong or
    // cannot be carried out.
    int exit_code;
    std::vector<const char*> printed;  // each must appear in the output
};

// Each row runs as a complete script on a new data folder. A failed expectation is reported with
// its line and the value found, and the run goes on: the second row has one pass and seven
// failures. An error ends the run, and malformed lines are found before the first command is
// carried out. Values are typed, so a store number 1 does not match the text "1".
TEST_F(Driver, Scripts) {
    // Times follow from 60 frames a second. In the pause row, 3 frames give 50 ms, 120 paused
    // frames 2000 ms and the wait 60000 ms, together 62050; after resume, one second adds 60
    // frames, making 63, and 1000 ms. In the clock row, 30 frames are the half second missing to
    // 08:00. In the restart row, 10 frames are 166.67 ms, so the script allows 166..167.
    const std::vector<Case> cases = {
        {"all kinds of expectations pass",
         "language French\n"
         "pref-text motto \"a \\\"b\\\" \\\\ c\"  # escapes\n"
         "pref-int runs 4\n"
         "start\n"
         "expect scene first\n"
         "expect pref runs 5\n"
         "expect pref runs 1..9\n"
         "expect pref motto \"a \\\"b\\\" \\\\ c\"\n"
         "expect pref nothing absent\n"
         "expect text title French\n"
         "expect shown hello\n"
         "expect hidden hidden_thing\n"
         "expect absent ghost\n"
         "expect objects \"t\" 2  # tapme, title\n"
         "expect field speed 0.1\n"
         "expect field speed 0.05..0.2\n"
         "expect field net true\n"
         "network off\n"
         "expect field net false\n"
         "expect volume 1\n"
         "expect music none\n"
         "expect sound none\n"
         "expect log \"run 5\"\n",
         0,
         {"18 passed, 0 failed"}},
        {"failed expectations name their line and what was found",
         "start\n"
         "expect scene first\n"
         "expect scene second\n"
         "expect pref runs \"1\"\n"
         "expect field speed 0.2\n"
         "expect shown hidden_thing\n"
         "expect log \"run 9\"\n"
         "expect music bgm1\n"
         "expect sound open\n",
         1,
         {"line 3: failed: expect scene second (found \"first\")",
          "line 4: failed: expect pref runs \"1\" (found 1)",
          "line 5: failed: expect field speed 0.2 (found 0.1)",
          "line 6: failed: expect shown hidden_thing (found hidden)", "line 7: failed",
          "line 8: failed: expect music bgm1 (found none)",
          "line 9: failed: expect sound open (found none)", "1 passed, 7 failed"}},
        {"a malformed line stops the run before anything runs",
         "start\nframes 5\nexpect pref runs 1.5\n",
         2,
         {"line 3: error: expect pref runs 1.5"}},
        {"an unknown command", "start\nfrobnicate 3\n", 2, {"line 2: error", "unknown command"}},
        {"an unclosed quote", "start\ntype \"abc\n", 2, {"line 2: error", "not closed"}},
        {"an unknown object",
         "start\nexpect text ghost \"x\"\n",
         2,
         {"line 2: error", "no object named \"ghost\""}},
        {"a click on nothing",
         "start\nclick hidden_thing\n",
         2,
         {"line 2: error", "no active clickable object"}},
        {"a game command before start", "frames 3\n", 2, {"line 1: error", "start"}},
        {"seed after start", "start\nseed 4\n", 2, {"line 2: error", "before `start`"}},
        {"a wait that cannot be run", "start\nwait 1e300\n", 2, {"line 2: error", "a year"}},
        {"frames that cannot be run", "start\nframes 9000000000000\n", 2,
         {"line 2: error", "a year"}},
        {"a jump longer than any clock", "start\nclock +1e300\n", 2,
         {"line 2: error", "longer than any clock"}},
        {"a jump past the last instant", "clock 9999-12-31T23:00:00\nstart\nclock +7200\n", 2,
         {"line 3: error", "outside 0001-01-01..9999-12-31"}},
        {"a jump before the first instant", "clock 0001-01-01T01:00:00\nstart\nclock -7200\n", 2,
         {"line 3: error", "outside"}},
        {"a byte order mark before the first line", "\xEF\xBB\xBFstart\nexpect pref runs 1\n", 0,
         {"1 passed, 0 failed"}},
        {"ads after start", "start\nads off\n", 2, {"line 2: error", "before `start`"}},
        {"ads of no kind", "ads sometimes\nstart\n", 2, {"line 1: error", "simulated|off|failing"}},
        {"screenshot without a window", "start\nscreenshot a.png\n", 2, {"--window"}},
        {"a scene that never comes",
         "start\nwait-scene second 0.5\n",
         2,
         {"line 2: error", "not reached"}},
        {"pause moves only the wall clock",
         "start\n"
         "frames 3\n"
         "pause\n"
         "frames 120\n"
         "wait 60\n"
         "expect field frames 3\n"
         "expect field wall_ms 62050\n"
         "resume\n"
         "wait 1\n"
         "expect field frames 63\n"
         "expect field wall_ms 63050\n",
         0,
         {"4 passed, 0 failed"}},
        {"the clock is set before start and jumps after it",
         "clock 2030-05-06T07:59:59.500\n"
         "start\n"
         "expect field hour 7\n"
         "frames 30\n"
         "expect field hour 8\n"
         "clock -3600\n"
         "expect field hour 7\n",
         0,
         {"3 passed, 0 failed"}},
        {"restart keeps the store, the log and the clock",
         "start\n"
         "frames 10\n"
         "restart\n"
         "expect pref runs 2\n"
         "expect field frames 0\n"
         "expect field wall_ms 166..167\n"
         "expect log \"run 1\"\n"
         "expect log \"run 2\"\n",
         0,
         {"5 passed, 0 failed"}},
        {"taps go through the hit test; click goes past what covers",
         "start\n"
         "tap 200 340\n"
         "expect pref tapme 1\n"
         "press 200 340\n"
         "release 200 340\n"
         "frames 1\n"
         "expect pref tapme 2\n"
         "tap 200 140  # on the cover\n"
         "expect pref hello absent\n"
         "click hello\n"
         "expect pref hello 1\n",
         0,
         {"4 passed, 0 failed"}},
        {"type fills the text input, within its length",
         "start\n"
         "type \"Kura \\\"chan\\\" and more\"\n"
         "expect field name \"Kura \\\"chan\\\"\"\n"
         "expect text name_input \"Kura \\\"chan\\\"\"\n",
         0,
         {"2 passed, 0 failed"}},
        {"wait-scene follows a scene load",
         "start\n"
         "click go\n"
         "wait-scene second 1\n"
         "expect scene second\n"
         "expect absent hello\n"
         "expect shown second_marker\n",
         0,
         {"3 passed, 0 failed"}},
        {"dumps list prefs, fields and objects",
         "pref-text motto \"hi\"\nstart\ndump prefs\ndump fields\ndump objects\n",
         0,
         {"motto \"hi\"", "runs 1", "speed 0.1", "hello [ui 100 100 200x80 hit]",
          "hidden_thing (inactive)", "0 passed, 0 failed"}},
        {"dumps the positions of the active objects of a prefix",
         "start\nframes 30\ndump positions drift\n",
         0,
         {"positions 0.50\ndrift_1 1.23 -2.00 3.46\n0 passed"}},
        {"dump positions needs its prefix", "start\ndump positions\n", 2,
         {"expected: dump positions PREFIX"}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure below, since the rows share the same check lines.
        SCOPED_TRACE(c.name);
        const int rc = run(c.script);
        // Joined because the rows do not say which stream a message belongs to.
        const std::string printed = out_ + err_;
        EXPECT_EQ(rc, c.exit_code) << printed;
        for (const char* p : c.printed)
            EXPECT_NE(printed.find(p), std::string::npos) << printed;
        // Only a finished run reports a count; an error must look different.
        EXPECT_EQ(printed.find(" passed, ") != std::string::npos, c.exit_code != 2) << printed;
        // Without this the next row would find the old store, and checks such as "expect pref runs
        // 1" would see a higher count.
        std::filesystem::remove_all(in_folder("data"));
    }
}

TEST_F(Driver, AScriptThatCannotBeReadIsAnError) {
    // A folder and a missing file fail at different points: on Linux a folder can be opened for
    // reading and fails at the first read.
    std::filesystem::create_directories(in_folder("folder.script"));
    for (const std::string& path :
         {in_folder("folder.script").string(), in_folder("missing.script").string()}) {
        ScriptOptions o;
        o.script_path = path;
        o.data_dir = in_folder("data").string();
        std::ostringstream out, err;
        EXPECT_EQ(run_script(o, hooks_, out, err), 2) << path;
        EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
        // A count here would make an unread script look like one with nothing to fail.
        EXPECT_EQ(out.str().find("passed"), std::string::npos) << out.str();
    }
}

TEST_F(Driver, ASecondRunOnTheSameDataFolderSaysSoAndExits1) {
    // The folder has to exist before the lock can be taken in it.
    std::filesystem::create_directories(in_folder("data"));
    FolderLock held;
    std::string why;
    ASSERT_TRUE(held.take(in_folder("data").string(), why)) << why;
    // flock locks belong to an open file, so a second open in this process is refused too.
    EXPECT_EQ(run("start\n"), 1);
    EXPECT_NE(err_.find("another Nerilune is already running on the data folder"),
              std::string::npos)
        << err_;
    // The refused run must stop before it opens the store, or it would touch a save that another
    // process is using.
    EXPECT_FALSE(std::filesystem::exists(in_folder("data") / "nerilune.db"));
    // Replacing the lock with an empty one releases it. The run that follows then succeeds, which
    // shows that the lock was the sole obstacle.
    held = FolderLock();
    EXPECT_EQ(run("start\n"), 0) << err_;
}

TEST_F(Driver, AStoreThatCannotBeWrittenIsToldOnScreenAndInTheLog) {
    // A folder in the save's place: nothing can be opened, nothing is replaced.
    std::filesystem::create_directories(in_folder("data") / "nerilune.db");
    // The game still runs with its store in memory, so "runs" reaches 1 although nothing can be
    // saved. Exit code 0 shows that an unusable save is no script error.
    ASSERT_EQ(run("start\n"
                  "frames 2\n"
                  "expect shown save_warning\n"
                  "expect log \"Cannot save: Your game cannot be saved: the save cannot be "
                  "opened. This game lasts until you close it.\"\n"
                  "expect pref runs 1\n"),
              0)
        << out_ << err_;
    // Still a folder under the same name: it was neither moved aside nor replaced by a new save.
    EXPECT_TRUE(std::filesystem::is_directory(in_folder("data") / "nerilune.db"));
}

TEST_F(Driver, RestartResetsClassStateAndReopensTheStoreFile) {
    ASSERT_EQ(run("start\nrestart\nrestart\n"), 0) << err_;
    // Two restarts give two resets; the first start does not ask for one.
    EXPECT_EQ(resets_, 2);
    EXPECT_TRUE(std::filesystem::exists(in_folder("data") / "nerilune.db"));
    std::ifstream log(in_folder("data") / "nerilune.log");
    std::stringstream text;
    text << log.rdbuf();
    // The exact text shows that the three games append to one log file and that the driver adds no
    // lines of its own to it.
    EXPECT_EQ(text.str(), "run 1\nrun 2\nrun 3\n");
    // A second script on the same folder goes on from the saved store.
    ASSERT_EQ(run("start\nexpect pref runs 4\n"), 0) << out_;
}

TEST_F(Driver, AnUnreadableSaveIsKeptAsideAndThePlayerIsTold) {
    std::filesystem::create_directories(in_folder("data"));
    // Plain text in place of a saved game, so the store must be refused as unreadable.
    std::ofstream(in_folder("data") / "nerilune.db") << "not a saved game at all, just some bytes";
    // "runs" at 1 proves that a new store was begun. The notice is timed, and 11 seconds is enough
    // for it to go away.
    ASSERT_EQ(run("start\n"
                  "expect shown save_notice\n"
                  "expect pref runs 1\n"
                  "wait 11\n"
                  "expect absent save_notice\n"),
              0)
        << out_ << err_;
    bool kept = false;
    // The name goes on after this prefix with a part the test does not know, so the folder is
    // searched instead of asking for one path.
    for (const auto& entry : std::filesystem::directory_iterator(in_folder("data")))
        kept |= entry.path().filename().string().starts_with("nerilune.db.damaged-");
    EXPECT_TRUE(kept);
}

// A window that, like a real one, rewrites the pointer from its own events.
class FakeDisplay final : public Display {
public:
    // Keeps references, so the engine and the counter must both outlive the display.
    FakeDisplay(Engine& e, int& presents) : engine_(e), presents_(presents) {}
    void render() override {}
    // Clears the pointer as if no button were held. The driver has to set the script's pointer
    // after this call, or the tap in the test below would be lost.
    bool poll_events() override {
        engine_.pointer() = PointerInput{};
        return true;
    }
    void present() override { ++presents_; }
    // Writes a real file so that the test can look for it. An ofstream makes no folders, so the
    // driver must have created the parent beforehand.
    bool save_screenshot(const std::string& path) override {
        std::ofstream(path) << "picture";
        return true;
    }
    void set_busy(bool) override {}

private:
    Engine& engine_;
    int& presents_;
};

TEST_F(Driver, WindowShowsEveryFrameButTheScriptOwnsThePointer) {
    int presents = 0;
    // The counter is captured by reference because the display is gone by the time the test reads
    // it.
    const auto window = [&presents](Engine& e, UiSystem&, const DisplayOptions&, std::string&) {
        return std::unique_ptr<Display>(std::make_unique<FakeDisplay>(e, presents));
    };
    ASSERT_EQ(run("start\ntap 200 340\nexpect pref tapme 1\nscreenshot shots/a.png\n", window), 0)
        << out_ << err_;
    // A tap takes two frames, one with the pointer down and one with it released; start and
    // screenshot add none.
    EXPECT_EQ(presents, 2);
    // A relative screenshot path is placed under the data folder.
    EXPECT_TRUE(std::filesystem::exists(in_folder("data") / "shots" / "a.png"));
}

TEST_F(Driver, SeedDecidesTheDraws) {
    // The same seed and range as in the script, so the first number drawn here is the one Runner
    // must have stored.
    Random r(7);
    const int expected = r.range(0, 1'000'000);
    // The check after restart shows that the generator is seeded again and does not carry on with
    // its second number.
    EXPECT_EQ(run("seed 7\nstart\nexpect field draw " + std::to_string(expected) +
                  "\nrestart\nexpect field draw " + std::to_string(expected) + "\n"),
              0)
        << out_;
}

TEST(FormatField, ShortestFormsAndQuotedTexts) {
    // Numbers take the shortest text that reads back as the same value in their own type: 0.1f
    // prints as 0.1, not with the extra digits it would show as a double. Quotes and backslashes
    // are escaped the way scripts write them.
    const std::vector<std::pair<FieldValue, std::string>> cases = {
        {std::int64_t{-42}, "-42"},
        {0.1f, "0.1"},
        {60.0f, "60"},
        {0.1, "0.1"},
        {true, "true"},
        {false, "false"},
        {std::string("a \"b\" \\"), "\"a \\\"b\\\" \\\\\""},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(format_field(v), text);
}

TEST(CommandLine, FlagsAndMistakes) {
    CommandLine cl;
    std::string error;
    // Mixes the two ways to give a value, as the next argument and after an equals sign.
    ASSERT_TRUE(parse_command_line({"--script", "a.script", "--seed=9", "--data-dir", "d",
                                    "--language", "Japanese", "--window", "--verbose", "--ads",
                                    "failing", "--network=off"},
                                   cl, error))
        << error;
    EXPECT_EQ(cl.ads, ads::SimulatedMode::failing);
    EXPECT_EQ(cl.network, false);
    EXPECT_EQ(cl.script, "a.script");
    EXPECT_EQ(cl.seed, 9u);
    EXPECT_EQ(cl.data_dir, "d");
    EXPECT_EQ(cl.language, "Japanese");
    // fullscreen was not passed and has to stay off, even though a window was asked for.
    EXPECT_TRUE(cl.window && cl.verbose && !cl.fullscreen);

    // In turn: an unknown flag, a seed that is no number, a flag without its value, a word that
    // belongs to no flag, a value for a switch that takes none, and two values outside the
    // accepted words.
    const std::vector<std::vector<std::string>> mistakes = {
        {"--bogus"}, {"--seed", "x"},     {"--script"},          {"stray"},
        {"--window=1"}, {"--ads", "maybe"}, {"--network", "auto"}};
    for (const auto& bad : mistakes) {
        // A new one each time, so nothing parsed from an earlier mistake carries over.
        CommandLine c;
        EXPECT_FALSE(parse_command_line(bad, c, error)) << bad[0];
    }
}

}  // namespace
}  // namespace nl
