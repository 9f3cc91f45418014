// The state object: creation values, the first-run save, loading a saved game, first
// activation, the single-instance rule; the catalogue and the saved-key encodings.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include "state/catalogue.h"
#include "state/saved_keys.h"
#include "state/score.h"
#include "state/score_fields.h"
#include "test_support.h"
#include "timers_ads/koukoku_m.h"

namespace nl {
namespace {

using tests::GameRun;
using tests::RecordingPrefs;
using Write = RecordingPrefs::Write;

// As the first scene has it: the state object with the ad controller beside it.
score& add_score(Engine& e) {
    // The state object goes on before the controller. When another score is already alive, adding
    // this one marks the object for destruction, and a controller added after it is not created.
    Object& o = e.create("score");
    score& s = o.add<score>();
    o.add<koukoku_m>();
    return s;
}

// Looks a field up by its saved-key name in the list from score_fields and returns it as a
// variant. An unknown name fails the test without stopping it, and the caller goes on with -999.
FieldValue field(score& s, const std::string& name) {
    for (const FieldEntry& f : score_fields(s))
        if (f.name == name) return f.get();
    ADD_FAILURE() << "no field " << name;
    return std::int64_t{-999};
}
std::int64_t int_field(score& s, const std::string& name) {
    // std::get throws when the field holds another type, so this suits whole-number fields only:
    // count_t is a float and the k_name fields are text. The -999 of an unknown name is a
    // std::int64_t and passes through.
    return std::get<std::int64_t>(field(s, name));
}

// The first run's writes, in the order the saved game has always had them.
std::vector<Write> first_run_writes(bool japanese, int points) {
    // Writes are compared as a whole vector, so order, type and repeats count as much as values.
    // The i helper records a whole number and t a text, each leaving the other value at its
    // default, just as RecordingPrefs does.
    std::vector<Write> w;
    auto i = [&](const std::string& k, int v) { w.push_back({k, true, v, {}}); };
    auto t = [&](const std::string& k, const std::string& v) { w.push_back({k, false, 0, v}); };
    for (const auto& ind : catalogue::individuals()) {
        const auto& k = catalogue::kind(ind.kind);
        // Key and text are both built from the individual: kind 2, number 3 gives the key
        // k_name2_3 and, in English, the text Thysanostoma3.
        t("k_name" + std::to_string(ind.kind) + "_" + std::to_string(ind.number),
          std::string(japanese ? k.japanese : k.english) + std::to_string(ind.number));
    }
    // The count is stored as text although it is a number, so a whole-number write of 60 here
    // would not match.
    t("count_t", "60");
    for (const char* k : {"bust_on", "tutorial", "k_kounyu"})
        i(k, 0);
    for (int n = 1; n <= 6; ++n)
        i("saisoku" + std::to_string(n), 0);
    for (int n = 1; n <= 7; ++n)
        i("bg" + std::to_string(n), 0);
    for (int n = 1; n <= 8; ++n)
        i("sui" + std::to_string(n) + "_bg", 0);
    for (const char* k : {"timmer_on", "s_tuch", "s_time"})
        i(k, 0);
    for (int n = 1; n <= 8; ++n)
        i("sui_max_" + std::to_string(n), 0);
    i("st_start01", 1);
    i("score_point", 0);
    for (int n = 1; n <= 8; ++n)
        i("k_0" + std::to_string(n) + "syoji", 0);
    for (const auto& ind : catalogue::individuals())
        i("kurage" + std::to_string(ind.kind) + "_" + std::to_string(ind.number) + "_p", 0);
    i("suisou_k", 0);
    i("sound_sw", 0);
    // The grant is a second write of score_point, after the 0 above. With points 0 the list ends
    // at sound_sw, which is the state before the first frame.
    if (points) i("score_point", points);
    return w;
}

// --- first run ------------------------------------------------------------------------------

struct DefaultName {
    const char* key;
    const char* japanese;
    const char* english;
};
// These names are spelled out here, whereas first_run_writes takes them from the catalogue. A
// wrong name in the catalogue would pass the comparison of writes and show up only against this
// table.
const DefaultName kNames[] = {
    {"k_name1_1", "みずくらげ1", "Aurelia1"},
    {"k_name2_3", "むらさきくらげ3", "Thysanostoma3"},
    {"k_name3_1", "あかくらげ1", "Chrysaora1"},
    {"k_name6_2", "かぶとくらげ2", "Order Lobatea2"},
    {"k_name7_4", "はながさくらげ4", "Olindias4"},
    {"k_name8_1", "おきくらげ1", "Pelagia1"},
};

class FirstRun : public ::testing::TestWithParam<const char*> {};

// Checks two stages on one store: adding the component writes the defaults, and the first frame
// adds just one more write, the 1500 points.
TEST_P(FirstRun, WritesTheFirstRunSaveInOrderThenGrants1500) {
    // Any language but Japanese gets the English names, which is why French is the other
    // parameter.
    const bool japanese = std::string(GetParam()) == "Japanese";
    auto mem = make_memory_prefs();
    RecordingPrefs store(*mem);
    GameRun run(store, GetParam());
    score& s = add_score(*run.engine);

    // No frame has run yet, so these writes must come from adding the component itself.
    EXPECT_EQ(store.writes, first_run_writes(japanese, 0));
    for (const DefaultName& n : kNames) {
        EXPECT_EQ(store.get_text(n.key), japanese ? n.japanese : n.english) << n.key;
        // The names go to the store only. The fields in memory are filled when a later run loads
        // the save.
        EXPECT_EQ(std::get<std::string>(field(s, n.key)), "") << "name fields stay empty";
    }
    EXPECT_EQ(s.count_t, 60.0f);
    EXPECT_EQ(int_field(s, "st_start01"), 1);
    EXPECT_EQ(s.score_point, 0);

    run.frames(1);  // first activation
    EXPECT_EQ(store.writes, first_run_writes(japanese, 1500));
    EXPECT_EQ(s.score_point, 1500);
    // The second network was set up: it has its interstitial once a load has had time.
    run.frames(60);
    EXPECT_TRUE(run.networks->second().interstitial_ready());
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstRun, ::testing::Values("Japanese", "French"));

TEST(FirstRunStore, SqliteStoreHoldsExactlyTheFirstRunKeys) {
    // The process id keeps test processes running at the same time out of each other's directory.
    // Removing it first clears what an earlier process with the same id may have left, which would
    // otherwise turn this into a loaded game.
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("nl_state_first_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "prefs.sqlite").string();
    Log store_log;
    {
        // The inner scope ends the run and closes the store before the file is opened again, so
        // the check reads what reached the disk. The run is declared after the store and is
        // therefore destroyed first, while the store it refers to still exists.
        auto store = open_sqlite_prefs(path, store_log);
        GameRun run(*store, "English");
        add_score(*run.engine);
        run.frames(2);
    }
    std::map<std::string, Write> expected;
    // A later write to the same key replaces the earlier one, as in the store. The 125 writes thus
    // become 124 keys, with score_point at 1500 and not 0.
    for (const Write& w : first_run_writes(false, 1500))
        expected[w.key] = w;

    auto store = open_sqlite_prefs(path, store_log);
    std::map<std::string, Write> found;
    // The value that does not belong to the entry's type is blanked, because Write compares both
    // values and the expected side leaves the unused one at its default.
    for (const Prefs::Entry& e : store->entries())
        found[e.key] = Write{e.key, e.is_int, e.is_int ? e.int_value : 0,
                             e.is_int ? std::string() : e.text_value};
    EXPECT_EQ(found.size(), 124u);
    EXPECT_EQ(found, expected);
    // The database is closed before its directory is removed.
    store.reset();
    std::filesystem::remove_all(dir);
}

// --- loading a saved game -------------------------------------------------------------------

// Every key the state object reads, whole numbers only (the texts are checked on their own).
std::vector<std::string> saved_int_keys() {
    // The numbered keys come from the keys functions, while first_run_writes spells them by hand.
    // The marker st_start01 is left out because it decides whether a save is loaded at all, so the
    // test sets it itself.
    std::vector<std::string> k;
    for (int n = 1; n <= 6; ++n)
        k.push_back(keys::saisoku(n));
    for (const char* s : {"bust_on", "tutorial", "s_tuch", "s_time", "k_kounyu", "timmer_on",
                          "score_point", "suisou_k", "sound_sw"})
        k.emplace_back(s);
    for (int b = 1; b <= 7; ++b)
        k.push_back(keys::bg(b));
    for (int n = 1; n <= 8; ++n) {
        k.push_back(keys::sui_bg(n));
        k.push_back(keys::sui_max(n));
        k.push_back(keys::syoji(n));
    }
    for (const auto& i : catalogue::individuals())
        k.push_back(keys::kurage_p(i.kind, i.number));
    return k;
}

// A value in the key's range and, where the range allows, different from its neighbours'.
int in_range_value(const std::string& key, int i) {
    // The value must be one that loading leaves alone, or the test would meet the replacement
    // instead. The tutorial key, for example, accepts only 0 and 100.
    if (key == "tutorial") return 100;
    if (key == "k_kounyu") return 2;
    // With bust_on and timmer_on both 1, loading would set bust_on back to 0, so one of the two
    // has to be 0 here.
    if (key == "timmer_on") return 0;  // with bust_on 1: feeding
    if (key == "suisou_k") return 5;
    if (key == "score_point" || key == "s_tuch" || key == "s_time") return 1000 + i;
    // Gives 2 to 9 within the allowed 0..9. It avoids 0, which a missing key loads as, and 1,
    // which replaces a bad placement, so neither can pass for the saved value.
    if (key.ends_with("_p")) return 2 + i % 8;
    if (key.starts_with("sui_max_")) return 1 + i % 8;
    if (key.ends_with("_bg")) return 1 + i % 7;
    if (key.ends_with("syoji")) return 1;
    return 1;  // the flags
}

TEST(LoadSavedGame, EveryKeyLoadsIntoTheFieldOfItsName) {
    auto store = make_memory_prefs();
    store->set_int("st_start01", 1);
    store->set_text("count_t", "17");
    const auto int_keys = saved_int_keys();
    // The position in the list is part of the value, so the check below has to walk the same list
    // in the same order.
    for (std::size_t i = 0; i < int_keys.size(); ++i)
        store->set_int(int_keys[i], in_range_value(int_keys[i], static_cast<int>(i)));
    // Each name carries the individual's running index, which is also its slot in k_name: kind 4,
    // number 7 has index 20 and must land in slot 20 as n20.
    for (const auto& i : catalogue::individuals())
        store->set_text(keys::k_name(i.kind, i.number), "n" + std::to_string(i.index));

    GameRun run(*store);
    score& s = add_score(*run.engine);
    for (std::size_t i = 0; i < int_keys.size(); ++i)
        EXPECT_EQ(int_field(s, int_keys[i]), in_range_value(int_keys[i], static_cast<int>(i)))
            << int_keys[i];
    for (const auto& i : catalogue::individuals())
        EXPECT_EQ(s.k_name[static_cast<std::size_t>(i.index)], "n" + std::to_string(i.index));
    EXPECT_EQ(s.count_t, 17.0f);
    EXPECT_TRUE(run.log.lines().empty() ||
                run.log.lines().back().find("saved value") == std::string::npos);
}

// Loaded values the game cannot use are replaced by sound ones, each with a log line.
TEST(LoadSavedGame, OutOfRangeValuesAreReplacedAndLogged) {
    // One row is one damaged save: the whole numbers to store, the count's text, the field to look
    // at, its value after loading and a part of the log line that reports the replacement.
    struct Case {
        std::vector<std::pair<const char*, int>> ints;
        const char* count_text;
        const char* field;
        FieldValue expected;
        const char* line;  // a part of the log line
    };
    // What replaces a count depends on bust_on. At 0 a bad count becomes 60; at 1 a count that is
    // too low becomes 1 and one that is too high 60. When bust_on and timmer_on are both 1,
    // bust_on is cleared and a count of 0 then becomes 60, so that conflict has to be settled
    // before the count is judged.
    const Case cases[] = {
        {{}, "0", "count_t", 60.0f, "count_t: saved value \"0\" is outside 1..60; using 60"},
        {{}, "-5", "count_t", 60.0f, "using 60"},
        {{}, "1e38", "count_t", 60.0f, "using 60"},
        {{}, "100000", "count_t", 60.0f, "using 60"},
        {{{"bust_on", 1}}, "0", "count_t", 1.0f, "using 1"},
        {{{"bust_on", 1}}, "0.5", "count_t", 1.0f, "using 1"},
        {{{"bust_on", 1}}, "-5", "count_t", 1.0f, "using 1"},
        {{{"bust_on", 1}}, "1e38", "count_t", 60.0f, "using 60"},
        {{{"bust_on", 1}}, "100000", "count_t", 60.0f, "using 60"},
        {{{"bust_on", 2}}, "60", "bust_on", std::int64_t{0}, "bust_on: saved value 2"},
        {{{"timmer_on", 2}}, "60", "timmer_on", std::int64_t{0}, "timmer_on: saved value 2"},
        {{{"bust_on", 1}, {"timmer_on", 1}}, "0", "bust_on", std::int64_t{0}, "bust_on:"},
        {{{"bust_on", 1}, {"timmer_on", 1}}, "0", "count_t", 60.0f, "count_t:"},
        {{{"kurage1_1_p", 99}}, "60", "kurage1_1_p", std::int64_t{1}, "outside 0..9; using 1"},
        {{{"kurage1_1_p", -1}}, "60", "kurage1_1_p", std::int64_t{1}, "using 1"},
        {{{"score_point", -2147483647}}, "60", "score_point", std::int64_t{0}, "using 0"},
        {{{"k_03syoji", 5}}, "60", "k_03syoji", std::int64_t{1}, "outside 0..1; using 1"},
        {{{"suisou_k", 12}}, "60", "suisou_k", std::int64_t{7}, "using 7"},
        {{{"sui_max_2", 9}}, "60", "sui_max_2", std::int64_t{8}, "using 8"},
        {{{"sui3_bg", 8}}, "60", "sui3_bg", std::int64_t{0}, "using 0"},
        {{{"sound_sw", 2}}, "60", "sound_sw", std::int64_t{0}, "using 0"},
        {{{"tutorial", 5}}, "60", "tutorial", std::int64_t{100}, "outside 0 or 100; using 100"},
    };
    for (const Case& c : cases) {
        auto store = make_memory_prefs();
        store->set_int("st_start01", 1);
        // Stored before the row's own numbers, so the tutorial row can overwrite it with 5.
        store->set_int("tutorial", 100);
        store->set_text("count_t", c.count_text);
        for (const auto& [key, value] : c.ints)
            store->set_int(key, value);
        GameRun run(*store);
        score& s = add_score(*run.engine);
        // Both sides are variants, so the type must match as well as the value. That is why the
        // table writes std::int64_t{0} and 60.0f instead of plain numbers.
        EXPECT_EQ(field(s, c.field), c.expected) << c.field << " " << c.count_text;
        bool logged = false;
        // One save can cause several log lines, as the rows with bust_on and timmer_on both 1 do,
        // so the wanted text may stand in any of them.
        for (const std::string& l : run.log.lines())
            logged = logged || l.find(c.line) != std::string::npos;
        EXPECT_TRUE(logged) << c.line;
    }
}

// A store that holds a saved game but whose marker cannot be read is not a first run: a first
// run would write its defaults over the save.
TEST(LoadSavedGame, AnUnreadableMarkerLoadsTheSaveInsteadOfStartingAnew) {
    // The marker is unreadable in two ways: stored as text instead of a number, or absent while
    // other keys of a save exist.
    for (const bool as_text : {true, false}) {
        auto store = make_memory_prefs();
        if (as_text) store->set_text("st_start01", "1");
        store->set_int("tutorial", 100);
        store->set_int("score_point", 123456);
        // 3 lies outside 0..1, so the field in memory is replaced when loading. The check below
        // that the store still holds 3 shows that the replacement is not written back.
        store->set_int("k_01syoji", 3);
        store->set_text("count_t", "60");
        GameRun run(*store);
        score& s = add_score(*run.engine);
        // Goes past the first activation, which would set the points to 1500 if the tutorial were
        // not at 100.
        run.frames(1);
        EXPECT_EQ(s.score_point, 123456) << as_text;
        EXPECT_EQ(store->get_int("score_point"), 123456);
        EXPECT_EQ(store->get_int("k_01syoji"), 3);
        // The marker itself is put right: after loading it reads as the number 1, while the other
        // stored values stay as they were.
        EXPECT_EQ(store->get_int("st_start01"), 1);
        EXPECT_TRUE(run.log.contains("st_start01: the saved game's marker cannot be read; "
                                     "loading the save as it is instead of starting a new game"));
    }
}

// Stores a few keys and leaves the rest out. The arrays are indexed from 1 by tank or kind, so
// sui_max[1] belongs to the key sui_max_1. An absent name loads as an empty text.
TEST(LoadSavedGame, MissingKeysLoadAsZero) {
    auto store = make_memory_prefs();
    store->set_int("st_start01", 1);
    store->set_text("count_t", "42");
    store->set_int("tutorial", 100);
    store->set_int("score_point", 777);
    store->set_int("kurage2_3_p", 3);
    store->set_int("sui_max_1", 2);
    GameRun run(*store);
    score& s = add_score(*run.engine);
    EXPECT_EQ(s.score_point, 777);
    EXPECT_EQ(s.placement(2, 3), 3);
    EXPECT_EQ(s.sui_max[1], 2);
    EXPECT_EQ(s.sui_max[3], 0);
    EXPECT_EQ(s.k_syoji[2], 0);
    EXPECT_EQ(s.placement(1, 1), 0);
    EXPECT_EQ(s.k_name[1], "");
    EXPECT_EQ(s.count_t, 42.0f);
}

struct CountCase {
    const char* text;
    float expected;
    bool logged;
};

// The whole text has to be a finite number: a trailing letter, a leading space, nan and an empty
// text are refused. Texts such as 0 or -5 do parse and are then judged by range, with a different
// log line.
TEST(LoadSavedGame, CountTextThatDoesNotParseCountsAFullFeeding) {
    const CountCase cases[] = {
        {"37", 37.0f, false}, {"60", 60.0f, false}, {"1", 1.0f, false},     {"", 60.0f, true},
        {"abc", 60.0f, true}, {"12x", 60.0f, true}, {"nan", 60.0f, true},   {" 5", 60.0f, true},
    };
    for (const CountCase& c : cases) {
        auto store = make_memory_prefs();
        store->set_int("st_start01", 1);
        store->set_int("tutorial", 100);
        store->set_text("count_t", c.text);
        GameRun run(*store);
        score& s = add_score(*run.engine);
        EXPECT_EQ(s.count_t, c.expected) << '"' << c.text << '"';
        const std::string line = "count_t: saved text \"" + std::string(c.text) +
                                 "\" is not a number, counting a full 60 s";
        // Checked in both directions, so a good count must not produce the line either.
        EXPECT_EQ(run.log.contains(line), c.logged) << '"' << c.text << '"';
        EXPECT_EQ(store->get_text("count_t"), c.text) << "the store is left as it was";
    }
}

// Loading and first activation are separate steps: the saved 4321 is in the field first, and only
// the first frame replaces it with 1500, in memory and in the store, when the tutorial stands at
// 0.
TEST(FirstActivation, PointsAreReset_UntilTheTutorialIsFinished) {
    struct Case {
        int tutorial;
        int expected;
    };
    for (const Case c : {Case{0, 1500}, Case{100, 4321}}) {
        auto store = make_memory_prefs();
        store->set_int("st_start01", 1);
        store->set_text("count_t", "60");
        store->set_int("tutorial", c.tutorial);
        store->set_int("score_point", 4321);
        GameRun run(*store);
        score& s = add_score(*run.engine);
        EXPECT_EQ(s.score_point, 4321) << "loaded as saved";
        run.frames(1);
        EXPECT_EQ(s.score_point, c.expected) << "tutorial " << c.tutorial;
        EXPECT_EQ(store->get_int("score_point"), c.expected) << "tutorial " << c.tutorial;
    }
}

TEST(Creation, ConstantsAndTankPrice) {
    struct Case {
        int suisou_k;
        int price;
    };
    // The price is derived from suisou_k on loading: 0 asks 10000 and 6 asks 600000. At 7, the
    // largest value allowed, the price is 0.
    for (const Case c :
         {Case{0, 10000}, Case{1, 20000}, Case{3, 100000}, Case{6, 600000}, Case{7, 0}}) {
        auto store = make_memory_prefs();
        store->set_int("st_start01", 1);
        store->set_text("count_t", "60");
        store->set_int("suisou_k", c.suisou_k);
        GameRun run(*store);
        score& s = add_score(*run.engine);
        EXPECT_EQ(s.suisou_price, c.price) << "suisou_k " << c.suisou_k;
    }
    auto store = make_memory_prefs();
    GameRun run(*store);
    score& s = add_score(*run.engine);
    // Slot 0 is a filler in these tables, because kinds and backgrounds are numbered from 1.
    EXPECT_EQ(s.k_price,
              (std::array<int, 9>{0, 1000, 10000, 30000, 50000, 150000, 200000, 500000, 1000000}));
    // These are the numbers of individuals per kind, and they add up to the 38 of the catalogue.
    EXPECT_EQ(s.k_syoji_m, (std::array<int, 9>{0, 8, 4, 1, 8, 4, 8, 4, 1}));
    EXPECT_EQ(s.bg_nedan,
              (std::array<int, 8>{0, 10000, 20000, 50000, 100000, 300000, 500000, 1000000}));
    EXPECT_EQ(s.s_tuch_k, (std::array<int, 9>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(s.s_time_k, s.s_tuch_k);
    EXPECT_EQ(s.suisou_m, 7);
    EXPECT_EQ(s.end_bust, 60.0f);
    EXPECT_EQ(s.bust_time, 1.0f);
    EXPECT_EQ(s.def_t, 1.0f);
    EXPECT_EQ(s.bust_t, 0.1f);
    EXPECT_EQ(s.sl_time, 7200.0);
    EXPECT_TRUE(run.engine->find("score")->keeps_across_scenes());
}

TEST(Creation, EveryStartShowsTank1AndStartsTheRotationAnew) {
    auto store = make_memory_prefs();
    {
        // The first run must end before the second begins, hence the scope: building a GameRun
        // clears the class-wide score state, which would pull it from under a run still alive.
        GameRun run(*store);
        score& s = add_score(*run.engine);
        run.frames(1);
        // These three fields are changed in memory only. The second run uses the same store, so
        // finding them at their start values shows that they are not carried over.
        s.suisou_f = 5;
        s.koukoku_kaisu = 3;
        s.b_rock = true;
    }
    GameRun run(*store);
    score& s = add_score(*run.engine);
    EXPECT_EQ(s.suisou_f, 0);
    EXPECT_EQ(s.koukoku_kaisu, 0);
    EXPECT_FALSE(s.b_rock);
}

// --- the single-instance rule ---------------------------------------------------------------

int objects_named(Engine& e, const std::string& name) {
    // Counts by exact name over every object the engine lists, so a duplicate that was not removed
    // would show as 2.
    int n = 0;
    for (Object* o : e.all_objects())
        n += o->name() == name;
    return n;
}

TEST(SingleInstance, ASecondScoreRemovesItselfAndTheFirstKeepsItsState) {
    auto mem = make_memory_prefs();
    RecordingPrefs store(*mem);
    GameRun run(store);
    score& first = add_score(*run.engine);
    run.frames(1);
    // Memory and store are made to differ, 9999 against 42, so the checks can tell whether the
    // second score touched either one.
    first.score_point = 9999;  // in memory only
    first.koukoku_kaisu = 2;
    first.b_rock = true;
    store.set_int("score_point", 42);
    // Taken after the write of 42, which the recording store has counted too.
    const std::size_t writes_before = store.writes.size();

    Object& again = run.engine->create("score");
    // The component marks its own object for destruction while it is being added, yet the object
    // can still be used here and takes a further component.
    again.add<score>();
    auto& ads = again.add<koukoku_m>();
    EXPECT_TRUE(again.destroying());
    EXPECT_FALSE(ads.created()) << "the rest of the object never wakes";
    EXPECT_EQ(store.writes.size(), writes_before) << "it only reads the store";
    // Gives the engine time to remove the object. Had the second score reached its first
    // activation in these frames, it would have written 1500, since the tutorial is still at 0.
    run.frames(2);

    EXPECT_EQ(objects_named(*run.engine, "score"), 1);
    EXPECT_EQ(score::find(*run.engine), &first);
    EXPECT_EQ(score::instance(*run.engine), &first);
    EXPECT_EQ(first.score_point, 9999);
    EXPECT_EQ(first.koukoku_kaisu, 2);
    EXPECT_TRUE(first.b_rock);
    EXPECT_EQ(store.get_int("score_point"), 42) << "the second never reaches first activation";
}

TEST(SingleInstance, LookupMakesOneWhenNoneLivesAndNoneWhileQuitting) {
    auto store = make_memory_prefs();
    GameRun run(*store);
    // With no score alive, instance creates an object of its own, under a name that tells it from
    // the scene's object. Later calls return the same one.
    score* made = score::instance(*run.engine);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "score (singleton)");
    EXPECT_TRUE(made->object().keeps_across_scenes());
    EXPECT_FALSE(made->object().destroying());
    EXPECT_EQ(score::instance(*run.engine), made);

    run.engine->quit();
    // Once the engine is quitting, instance returns null instead of creating an object, so callers
    // have to allow for null.
    EXPECT_EQ(score::instance(*run.engine), nullptr);
}

TEST(SingleInstance, TheRecordFollowsTheSurvivor) {
    auto store = make_memory_prefs();
    GameRun run(*store);
    score& first = add_score(*run.engine);
    EXPECT_EQ(score::instance(*run.engine), &first);
    first.object().destroy();
    // The frame lets the destruction finish. The next score must then count as the first, not as a
    // duplicate.
    run.frames(1);
    score& next = add_score(*run.engine);
    EXPECT_FALSE(next.object().destroying());
    EXPECT_EQ(score::instance(*run.engine), &next);
}

// --- small operations -----------------------------------------------------------------------

TEST(Operations, FeedEndColourFlagResumeAndLanguage) {
    auto store = make_memory_prefs();
    GameRun run(*store, "Japanese");
    score& s = add_score(*run.engine);
    run.frames(1);

    s.bust_on = 1;
    // Starts from the fast step of 0.1 so that the return to def_t, 1.0, is visible.
    s.bust_time = s.bust_t;
    s.bust_f2();
    EXPECT_EQ(s.bust_on, 0);
    EXPECT_EQ(store->get_int("bust_on"), 0);
    EXPECT_EQ(s.bust_time, s.def_t);

    s.kurage_col_e();
    EXPECT_TRUE(s.kurage_col);
    // 55 frames are about 0.92 s and 65 about 1.08 s. The flag must fall between them, which pins
    // a delay of one second without depending on the exact frame.
    run.frames(55);
    EXPECT_TRUE(s.kurage_col);
    run.frames(10);
    EXPECT_FALSE(s.kurage_col);

    s.cap = true;
    run.engine->pause(true);
    EXPECT_TRUE(s.cap);
    // The flag is cleared on resuming, not on pausing.
    run.engine->pause(false);
    EXPECT_FALSE(s.cap);

    EXPECT_EQ(s.kura_n("あ", "a"), "あ");
    run.language = "English";  // asked anew each time
    EXPECT_EQ(s.kura_n("あ", "a"), "a");
}

// --- catalogue and encodings ----------------------------------------------------------------

TEST(Catalogue, IndividualsAndTheirNumbering) {
    const auto& all = catalogue::individuals();
    ASSERT_EQ(all.size(), 38u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Indices start at 1 and have no gaps, so 0 is free to mean that there is no such
        // individual.
        EXPECT_EQ(all[i].index, static_cast<int>(i) + 1);
        EXPECT_EQ(catalogue::index_of(all[i].kind, all[i].number), all[i].index);
    }
    // Kind by kind: its individuals fill exactly one tank.
    int total = 0;
    for (const auto& k : catalogue::kKindTable) {
        EXPECT_EQ(k.individuals * k.space, catalogue::kTankSpace) << k.number;
        // A kind starts right after the individuals of the kinds before it: 8, 4 and 1 come before
        // kind 4, so it starts at 14 and its number 7 has index 20.
        EXPECT_EQ(k.first_index, total + 1) << k.number;
        total += k.individuals;
    }
    EXPECT_EQ(catalogue::index_of(4, 7), 20);
    EXPECT_EQ(catalogue::index_of(8, 1), 38);
    // Each call breaks a different bound: kind 3 has a single individual, there is no kind 9, and
    // numbers start at 1. The answer is 0 in each case, the unused slot of the tables.
    EXPECT_EQ(catalogue::index_of(3, 2), 0);
    EXPECT_EQ(catalogue::index_of(9, 1), 0);
    EXPECT_EQ(catalogue::index_of(1, 0), 0);
    EXPECT_EQ(catalogue::instance_name(4, 3), "k_4(Clone)_03");
    EXPECT_EQ(keys::kurage_p(4, 7), "kurage4_7_p");
    EXPECT_EQ(keys::k_name(4, 7), "k_name4_7");
}

TEST(SavedKeys, SecondsAndTimesAsText) {
    // Whole seconds are written without a decimal point, the form the first-run save uses for
    // count_t.
    EXPECT_EQ(keys::seconds_text(60.0f), "60");
    EXPECT_EQ(keys::seconds_text(0.0f), "0");
    EXPECT_EQ(keys::parse_seconds(keys::seconds_text(59.0f)), 59.0f);
    EXPECT_EQ(keys::parse_seconds("inf"), std::nullopt);

    auto store = make_memory_prefs();
    Log log;
    // The tick count needs 64 bits and the store's whole numbers have 32, so times are kept as
    // text.
    store->set_text("startDateTime", keys::time_text(638000000000000000));
    EXPECT_EQ(store->get_text("startDateTime"), "638000000000000000");
    EXPECT_EQ(keys::load_time(*store, "startDateTime", &log), 638000000000000000);
    // An absent key and a damaged text both give nullopt. Only the damaged one is logged, and that
    // is the sole way to tell them apart.
    EXPECT_EQ(keys::load_time(*store, "absent", &log), std::nullopt);
    EXPECT_TRUE(log.lines().empty()) << "an absent key is not damage";
    store->set_text("startDateTime", "12:00");
    EXPECT_EQ(keys::load_time(*store, "startDateTime", &log), std::nullopt);
    EXPECT_TRUE(log.contains("Saved time under \"startDateTime\" is not a tick count: \"12:00\""));
}

}  // namespace
}  // namespace nl
