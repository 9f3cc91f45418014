/*
 * Exercises a key-value store of 32-bit integers and texts, kept in a SQLite file or in memory.
 * One parameterised suite puts the same rules to both kinds, and the rest works on the SQLite file
 * alone: reopening, damaged files, a missing folder, a locked database and a killed process. The
 * fixtures build a path in a temporary folder and open the store there, collecting its messages in
 * one shared log. Tests that check the disk close the first store and open a second, or look
 * through a separate SQLite connection, because the writing store also answers from values it has
 * not yet saved. The kill tests run the writer in a forked child and inspect the file from the
 * parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "platform/device.h"
#include "platform/prefs.h"
#include "temp_folder.h"

namespace nl {
namespace {

using testing::read_all;

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the bytes can be read back at once.
void write_all(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Matches within one line at a time, so a phrase spread over two log lines is not found.
bool log_has(const Log& log, std::string_view part) {
    for (const std::string& line : log.lines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

class TempStore : public testing::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        path_ = dir_ + "/prefs.db";
    }
    // Repeated calls open the same path and append to the same log_, so lines from an earlier open
    // are still there when a later one is checked. The caller owns the store, and dropping it
    // closes the file.
    std::unique_ptr<Prefs> open(std::string* aside = nullptr) {
        return open_sqlite_prefs(path_, log_, aside);
    }
    std::string path_;
    Log log_;
};

// The rules every store follows, run against the SQLite store and the in-memory one.
class PrefsRules : public TempStore, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TempStore::SetUp();
        // The base SetUp has to run first, because open() needs path_.
        prefs_ = GetParam() ? open() : make_memory_prefs();
    }
    std::unique_ptr<Prefs> prefs_;
};

TEST_P(PrefsRules, AbsentKeysReadZeroAndEmpty) {
    EXPECT_EQ(prefs_->get_int("tutorial"), 0);
    EXPECT_EQ(prefs_->get_text("k_name1_1"), "");
    EXPECT_FALSE(prefs_->has("tutorial"));
    EXPECT_TRUE(prefs_->entries().empty());
    // Reading does not create the key.
    EXPECT_FALSE(prefs_->has("tutorial"));
}

TEST_P(PrefsRules, ValuesRoundTrip) {
    // Quotes, a statement end, format specifiers and parameter marks would each show up a store
    // that pasted values into SQL or a format string. The last text is not valid UTF-8 and must
    // still come back byte for byte.
    const std::string texts[] = {
        "",
        "it's \"quoted\"'); DROP TABLE prefs; --",
        "くらげ水槽 ミズクラゲ",
        "🪼 jelly 🐙 ☂️",
        "line\nbreak\ttab \\ %s %d ? ?1 :key",
        std::string(100'000, 'x'),
        "\xff\xfe not UTF-8 either",
    };
    // Everything is written before anything is read, so a write that disturbed another key would
    // show in the loops below.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        prefs_->set_text("text" + std::to_string(i), texts[i]);
    }
    const std::int32_t ints[] = {0, 1, -1, std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()};
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        prefs_->set_int("int" + std::to_string(i), ints[i]);
    }
    // Keys are texts too.
    prefs_->set_int("名前 'key' \"🪼\"", 42);

    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(prefs_->get_text("text" + std::to_string(i)), texts[i]) << i;
        EXPECT_TRUE(prefs_->has("text" + std::to_string(i)));
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(prefs_->get_int("int" + std::to_string(i)), ints[i]) << i;
    }
    EXPECT_EQ(prefs_->get_int("名前 'key' \"🪼\""), 42);
}

// A key holds one value of one type. The writes go 60, 59, "58", 7, and after each change of type
// the getter of the old type must answer as for an absent key.
TEST_P(PrefsRules, WriteReplacesValueOfEitherType) {
    prefs_->set_int("count_t", 60);
    prefs_->set_int("count_t", 59);
    EXPECT_EQ(prefs_->get_int("count_t"), 59);
    EXPECT_EQ(prefs_->get_text("count_t"), "");  // the other type reads empty

    prefs_->set_text("count_t", "58");
    EXPECT_EQ(prefs_->get_text("count_t"), "58");
    // The text "58" is not parsed into a number; asking for an integer gives 0.
    EXPECT_EQ(prefs_->get_int("count_t"), 0);

    prefs_->set_int("count_t", 7);
    EXPECT_EQ(prefs_->get_int("count_t"), 7);
    EXPECT_EQ(prefs_->get_text("count_t"), "");
    ASSERT_EQ(prefs_->entries().size(), 1u);
}

TEST_P(PrefsRules, KeysAreExactAndCaseSensitive) {
    // Near misses, including the LIKE wildcards '_' and '%' and trailing space.
    const char* keys[] = {"score_point", "Score_point", "SCORE_POINT", "score_point ",
                          "scoreXpoint", "score%",      "score_poin",  "ｓｃｏｒｅ"};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // The values run from 1 to 8, so none equals the 0 read for an absent key, and two keys
        // treated as one would return the wrong number.
        prefs_->set_int(keys[i], static_cast<std::int32_t>(i + 1));
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(prefs_->get_int(keys[i]), static_cast<std::int32_t>(i + 1)) << keys[i];
    }
    // A bare prefix of stored keys must not match, even though "score%" is itself among them.
    EXPECT_FALSE(prefs_->has("score"));
    EXPECT_EQ(prefs_->entries().size(), std::size(keys));
}

TEST_P(PrefsRules, EntriesSortedWithNumbersInDecimal) {
    prefs_->set_text("startDateTime", "638739255090420000");
    prefs_->set_int("bg1", 1);
    prefs_->set_int("Zeta", -5);
    const std::vector<Prefs::Entry> e = prefs_->entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].key, "Zeta");  // byte order: capitals first
    EXPECT_TRUE(e[0].is_int);
    EXPECT_EQ(e[0].int_value, -5);
    // An integer entry also carries its decimal form as text, so a caller can print any of these
    // entries without looking at is_int.
    EXPECT_EQ(e[0].text_value, "-5");
    EXPECT_EQ(e[1].key, "bg1");
    EXPECT_EQ(e[2].key, "startDateTime");
    EXPECT_FALSE(e[2].is_int);
    EXPECT_EQ(e[2].text_value, "638739255090420000");
}

// The parameter picks the store in SetUp: true opens the SQLite file, false makes the in-memory
// store. The lambda turns it into a readable test name.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsRules, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Sqlite" : "Memory"; });

using SqliteStore = TempStore;

TEST_F(SqliteStore, ValuesSurviveReopenInWalMode) {
    {
        // There is no commit() in this block, so closing the store at its end must save the values
        // by itself.
        auto p = open();
        p->set_int("score_point", 1500);
        p->set_text("k_name1_1", "ミズクラゲ1 🪼");
        p->set_int("k_name1_1x", 3);
        p->set_text("count_t", "60");
        p->set_int("count_t", 1);  // replaced, must not come back as text
    }
    // Starts with a value that open() has to clear, which proves that it reports "nothing moved"
    // instead of leaving the string untouched.
    std::string aside = "unset";
    auto p = open(&aside);
    EXPECT_EQ(aside, "");
    EXPECT_EQ(p->get_int("score_point"), 1500);
    EXPECT_EQ(p->get_text("k_name1_1"), "ミズクラゲ1 🪼");
    EXPECT_EQ(p->get_int("k_name1_1x"), 3);
    EXPECT_EQ(p->get_int("count_t"), 1);
    EXPECT_EQ(p->get_text("count_t"), "");
    EXPECT_EQ(p->entries().size(), 4u);
    // Header bytes 18 and 19 are 2 in a WAL database.
    const std::string header = read_all(path_).substr(0, 20);
    // The length is given because the magic text ends in a NUL byte, which a string built from the
    // bare literal would drop.
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    EXPECT_TRUE(log_.lines().empty());
}

// Ways a file at the store's path can fail to be a store.
std::string garbage(const std::string& path) {
    // The explicit 16 keeps the NUL in the middle and all that follows it. The file comes to 5016
    // bytes.
    write_all(path, std::string("\x01garbage \0 bytes", 16) + std::string(5000, 'z'));
    return read_all(path);
}

std::string truncated_store(const std::string& path) {
    {
        Log log;
        auto p = open_sqlite_prefs(path, log);
        for (int i = 0; i < 300; ++i)
            p->set_text("k" + std::to_string(i), std::string(200, 'v'));
    }
    // The store is closed by now. Its 300 values of 200 bytes take at least 60,000 bytes, so
    // cutting at 8192 keeps the header but loses most of the data.
    std::filesystem::resize_file(path, 8192);
    return read_all(path);
}

// Makes a sound SQLite database that belongs to something else, so being able to open it is not
// enough to accept it as a store.
std::string foreign_database(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE photos(id INTEGER, blob BLOB); INSERT INTO photos VALUES(1, x'00')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return read_all(path);
}

// Sets an application id and creates a table named prefs whose only column is the wrong one, so
// the table's columns have to be looked at as well.
std::string our_marker_wrong_table(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA application_id=1313624146; CREATE TABLE prefs(name TEXT)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    return read_all(path);
}

struct Damage {
    const char* name;
    std::string (*make)(const std::string& path);  // writes the file, returns its bytes
};
// GoogleTest finds this overload by argument lookup and shows the name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedStore : public TempStore, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsMovedAsideAndANewStoreStarts) {
    const std::string original = GetParam().make(path_);
    // Guards against a maker that failed quietly, which would leave nothing to compare below.
    ASSERT_FALSE(original.empty());
    // A stray journal file next to it belongs to the damaged file and goes with it.
    write_all(path_ + "-wal", "old wal bytes");

    std::string aside;
    {
        auto p = open(&aside);
        ASSERT_NE(aside, "");
        // rfind with position 0 can match only at the start, so this is a prefix check; what
        // follows the prefix is left open.
        EXPECT_EQ(aside.rfind(path_ + ".damaged-", 0), 0u) << aside;
        EXPECT_EQ(read_all(aside), original);
        EXPECT_EQ(read_all(aside + "-wal"), "old wal bytes");
        EXPECT_TRUE(log_has(log_, "is not a readable store"));
        EXPECT_TRUE(log_has(log_, aside));
        EXPECT_EQ(p->get_int("k0"), 0);
        p->set_int("score_point", 9);
    }
    auto p = open();
    // The value comes from a second open, so the replacement is a real file at the old path and
    // not a store in memory.
    EXPECT_EQ(p->get_int("score_point"), 9);

    // A second damaged file within the same second gets a name of its own.
    p.reset();
    write_all(path_, "second garbage");
    std::string aside2;
    // The returned store is dropped at once, as only the reported name is needed.
    open(&aside2);
    ASSERT_NE(aside2, "");
    EXPECT_NE(aside2, aside);
    EXPECT_EQ(read_all(aside2), "second garbage");
    // The first file set aside must survive the second move; reusing its name would have
    // overwritten it.
    EXPECT_EQ(read_all(aside), original);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         ::testing::Values(Damage{"Garbage", &garbage},
                                           Damage{"Truncated", &truncated_store},
                                           Damage{"ForeignDatabase", &foreign_database},
                                           Damage{"WrongTable", &our_marker_wrong_table}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SqliteStore, UnusableFolderFallsBackToMemory) {
    const std::string path = dir_ + "/missing/prefs.db";
    std::string aside = "unset";
    // SQLite creates a missing file but not a missing folder, so this open cannot succeed on disk.
    // The caller still gets a working store, and aside is cleared because nothing was moved.
    auto p = open_sqlite_prefs(path, log_, &aside);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(aside, "");
    EXPECT_TRUE(log_has(log_, "kept in memory"));
    p->set_text("a", "b");
    EXPECT_EQ(p->get_text("a"), "b");
    EXPECT_FALSE(file_exists(path));
}

TEST_F(SqliteStore, ARefusedCommitIsLoggedKeptAndRetried) {
    auto p = open_sqlite_prefs(path_, log_, nullptr, StoreOptions{0.0});
    p->set_int("before", 1);
    p->commit();
    // Another connection holds the write lock, so our commit times out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for its first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    p->set_int("score_point", 77);
    p->commit();
    EXPECT_EQ(p->save_state(), SaveState::failing);
    EXPECT_TRUE(log_has(log_, "cannot save to " + path_ + " (database is locked)"));
    EXPECT_EQ(p->get_int("score_point"), 77);  // this run still sees what the game wrote
    EXPECT_TRUE(p->has("score_point"));
    // One entry is on disk ("before") and one is only held by the store ("score_point"); entries()
    // has to merge them.
    EXPECT_EQ(p->entries().size(), 2u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    p->set_int("after", 2);
    p->commit();
    EXPECT_EQ(p->save_state(), SaveState::saving);
    // The two values are the refused score_point and the new "after". "before" was saved by the
    // first commit and is not written again.
    EXPECT_TRUE(log_has(log_, "saving again; 2 values written"));
    p.reset();
    p = open();
    EXPECT_EQ(p->get_int("score_point"), 77);
    EXPECT_EQ(p->get_int("after"), 2);
    // A locked database is not a damaged one, so nothing may have been moved aside.
    for (const auto& f : std::filesystem::directory_iterator(dir_)) {
        EXPECT_EQ(f.path().string().find(".damaged"), std::string::npos) << f.path();
    }
}

TEST_F(SqliteStore, WritesReadBackAtOnceAndReachTheDiskOnlyTogetherAtTheCommit) {
    auto p = open();
    p->set_int("bust_on", 0);
    p->set_text("count_t", "60");
    EXPECT_EQ(p->get_int("bust_on"), 0);
    EXPECT_TRUE(p->has("bust_on"));
    EXPECT_EQ(p->get_text("count_t"), "60");
    // Another reader sees nothing of the frame until it is committed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // Prepares and finalizes a fresh statement on each call. A statement left open would hold its
    // read snapshot, and the second count would miss the commit.
    const auto rows = [other] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM prefs", -1, &s, nullptr);
        sqlite3_step(s);
        const int n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    };
    EXPECT_EQ(rows(), 0);
    p->commit();
    EXPECT_EQ(rows(), 2);
    sqlite3_close(other);
}

// A read from a pipe may deliver fewer bytes than asked, so this goes on until n have arrived: 4
// bytes may come as 3 and then 1. False means end of file or an error, and buf may then be partly
// filled.
bool read_exact(int fd, void* buf, std::size_t n) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

// Runs `play` in a child process that reports each step it finishes through a pipe and goes on
// until it is killed; returns the last step reported before the kill.
std::int32_t kill_after_steps(int steps, const std::function<void(std::int32_t step)>& play) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(fds[0]);
        // The child never leaves this loop by returning, so it cannot run the rest of the test. A
        // step is reported only after play has returned, so a number the parent reads stands for
        // finished work.
        for (std::int32_t v = 1;; ++v) {
            play(v);
            if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
        }
    }
    ::close(fds[1]);
    // The parent has closed its own copy of the write end, so if the child dies early the read
    // below ends instead of waiting forever.
    std::int32_t last = 0;
    for (int i = 0; i < steps; ++i)
        if (!read_exact(fds[0], &last, sizeof last)) break;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    // A child that ended by itself gives -1, which the callers' assertions on the result reject.
    return WIFSIGNALED(status) ? last : -1;
}

TEST_F(SqliteStore, CommittedWritesSurviveTheProcessBeingKilled) {
    std::unique_ptr<Prefs> store;
    const std::int32_t last = kill_after_steps(300, [&](std::int32_t v) {
        // Opened inside the child, on its first step, because a SQLite connection must not be
        // carried across a fork. The parent's own pointer stays null.
        if (!store) store = open_sqlite_prefs(path_, log_);
        store->set_int("score_point", v);
        store->set_text("startDateTime", std::to_string(v));
        store->commit();  // reported only once the commit has returned
    });
    ASSERT_GT(last, 0);

    std::string aside = "unset";
    auto p = open(&aside);
    EXPECT_EQ(aside, "");
    // At least, not equal: the child goes on committing between its last report read here and the
    // kill.
    EXPECT_GE(p->get_int("score_point"), last);
    const std::optional<Ticks> text = ticks_from_text(p->get_text("startDateTime"));
    ASSERT_TRUE(text.has_value());
    // The two writes of one commit land together.
    EXPECT_EQ(*text, p->get_int("score_point"));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SqliteStore, AKillBeforeTheCommitLeavesNoneOfTheFramesWrites) {
    {
        auto p = open();
        p->set_int("bust_on", 1);
        p->set_text("count_t", "1");
        p->commit();
    }
    std::unique_ptr<Prefs> store;
    const std::int32_t last = kill_after_steps(1, [&](std::int32_t v) {
        // Step 1 makes the writes and is reported; step 2 only waits, so the kill finds them still
        // uncommitted.
        if (v > 1) {
            ::pause();  // wait for the kill with the frame's writes made but not committed
            return;
        }
        // Held in the outer variable so that it outlives this call. A local store would be closed
        // on return, and closing saves.
        store = open_sqlite_prefs(path_, log_);
        store->set_int("bust_on", 0);
        store->set_text("count_t", "60");
    });
    ASSERT_EQ(last, 1);
    auto p = open();
    // Both values are those of the first commit; 0 or "60" here would mean that part of the
    // unfinished frame had reached the file.
    EXPECT_EQ(p->get_int("bust_on"), 1);
    EXPECT_EQ(p->get_text("count_t"), "1");
}

}  // namespace
}  // namespace nl
