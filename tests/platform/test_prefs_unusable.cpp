// Stores that are there but cannot be used as they are: read-only, a full disk, a folder in the
// save's place, a journal without its store or from another store, values wider than 32 bits.
// None of them may turn into a new game over the player's save.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "full_disk_vfs.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "temp_folder.h"

namespace nl {
namespace {

using testing::read_all;

bool log_has(const Log& log, std::string_view part) {
    for (const std::string& line : log.lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Shared ground for the tests below: make_save leaves a cleanly closed store, crash_after_commit
// one whose last commit is still in the journal, and open() starts the store under test on the
// same path.
class UnusableStore : public testing::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        path_ = dir_ + "/nerilune.db";
    }
    std::unique_ptr<Prefs> open(std::string* aside = nullptr) {
        // The tests count on a commit right after a failed one trying the disk again at once,
        // without a wait in between.
        return open_sqlite_prefs(path_, log_, aside, StoreOptions{0.0});
    }
    // A saved game, closed in order.
    void make_save(std::int32_t points) {
        // May be called on an existing save, where it replaces these three values. The store
        // closes when p goes out of scope, so the next open starts from a tidy file.
        auto p = open();
        p->set_int("st_start01", 1);
        p->set_int("score_point", points);
        p->set_text("count_t", "37");
        p->commit();
    }
    // Writes and commits in a child that dies without closing, so its journal stays behind.
    void crash_after_commit(const std::string& path, std::int32_t points) {
        const pid_t child = ::fork();
        if (child == 0) {
            Log log;
            // Opened after the fork, so the connection belongs to the child alone. _exit then
            // skips the destructor, which would otherwise close the store and clear its journal
            // away.
            auto p = open_sqlite_prefs(path, log);
            p->set_int("score_point", points);
            p->commit();
            ::_exit(0);
        }
        // Waiting for the child means its locks are gone before the test touches the file.
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    std::string path_;
    Log log_;
};

// What a check in another process found; empty when all held.
struct Findings {
    std::string text;
    // Notes a failure and carries on. GoogleTest assertions would be recorded only in the child's
    // copy of the test state, so findings travel to the parent as text.
    void check(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

// Runs `body` in a child process as a user that the file permissions apply to (root is not
// stopped by them), owning the folder so it can change its permissions back.
std::string as_plain_user(const std::string& dir, const std::function<void(Findings&)>& body) {
    int fds[2];
    // Any text returned counts as a failure, so not being able to start the child is reported in
    // the same way.
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Findings f;
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
                (void)::chown(e.path().c_str(), kNobody, kNobody);
            // The order matters: ownership and group are changed while still root, and setuid
            // comes last because it gives up the right to do either.
            if (::chown(dir.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                ::setuid(kNobody) != 0)
                f.check(false, "cannot become an unprivileged user");
        }
        // Skipped if the switch of user failed, since root would pass through the permissions the
        // checks depend on.
        if (f.text.empty()) body(f);
        (void)!::write(fds[1], f.text.data(), f.text.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    // Reads to the end of the pipe before waiting for the child. In the other order, a child with
    // more text than the pipe holds would block, and both would wait forever.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal may have written nothing, so its death has to be added or it
    // would look like success.
    if (!WIFEXITED(status)) out += "the child died\n";
    return out;
}

struct ReadOnlyCase {
    const char* name;
    bool folder;   // the folder read-only, else the file
    bool journal;  // a crash left the last commit in the journal
};

class ReadOnly : public UnusableStore, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnly, TheSaveIsReadPlayGoesOnInMemoryAndIsWrittenOnceItCan) {
    // In the journal cases this 4000 is what the main file holds while 4321 is only in the
    // journal, so reading 4000 below would mean that the journal was ignored.
    make_save(4000);
    if (GetParam().journal)
        crash_after_commit(path_, 4321);
    else
        make_save(4321);
    // Taken before permissions change, to show later that the main file stayed the same byte for
    // byte while play went on.
    const std::string before = read_all(path_);
    const bool folder = GetParam().folder;
    const std::string target = folder ? dir_ : path_;
    // The store is opened in the child after its permissions are cut. Everything it then checks
    // comes back as one string.
    const std::string found = as_plain_user(dir_, [&](Findings& f) {
        ::chmod(target.c_str(), folder ? 0500 : 0400);
        Log log;
        auto p = open_sqlite_prefs(path_, log, nullptr, StoreOptions{0.0});
        f.check(p->save_state() == SaveState::read_only, "not read-only");
        f.check(p->get_int("score_point") == 4321, "the save was not read");
        f.check(p->get_text("count_t") == "37", "count_t was not read");
        f.check(log_has(log, "cannot be written"), "no log line");
        p->set_int("score_point", 4400);
        p->commit();
        f.check(p->get_int("score_point") == 4400, "this run's points are lost");
        f.check(read_all(path_) == before, "the save changed");
        f.check(p->save_state() == SaveState::read_only, "the state changed");

        ::chmod(target.c_str(), folder ? 0700 : 0600);
        // Nothing has been set since the refused commit, so this one must write the 4400 that the
        // store kept.
        p->commit();
        f.check(p->save_state() == SaveState::saving, "not saving once writable");
        p.reset();
        // A fresh open after closing p, so that 4400 can come only from the disk.
        auto again = open_sqlite_prefs(path_, log);
        f.check(again->get_int("score_point") == 4400, "the points were not written through");
    });
    EXPECT_EQ(found, "");
    for (const auto& f : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(f.path().string().find(".damaged"), std::string::npos) << f.path();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnly,
                         ::testing::Values(ReadOnlyCase{"Folder", true, false},
                                           ReadOnlyCase{"File", false, false},
                                           ReadOnlyCase{"FolderWithJournal", true, true},
                                           ReadOnlyCase{"FileWithJournal", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UnusableStore, AFullDiskKeepsTheWritesAndWritesThemOnceThereIsRoom) {
    testing::FullDisk disk;
    make_save(100);
    auto p = open();
    disk.set_room(0);
    // Sixty commits of more than 3000 bytes each cannot fit without the files growing, so with no
    // room some are bound to be refused.
    for (std::int32_t v = 101; v <= 160; ++v) {
        p->set_int("score_point", v);
        p->set_text("k_name1_1", std::string(3000, 'n') + std::to_string(v));
        p->commit();
    }
    EXPECT_GT(disk.refused(), 0);
    EXPECT_EQ(p->save_state(), SaveState::failing);
    EXPECT_TRUE(log_has(log_, "cannot save to " + path_));
    EXPECT_EQ(p->get_int("score_point"), 160);

    disk.set_room(-1);
    // Lifting the limit and committing again is enough; no value is set a second time, and the
    // newest one, 160, is what gets written.
    p->commit();
    EXPECT_EQ(p->save_state(), SaveState::saving);
    EXPECT_TRUE(log_has(log_, "saving again"));
    p.reset();
    EXPECT_EQ(open()->get_int("score_point"), 160);
}

TEST_F(UnusableStore, AJournalThatCannotGrowIsReusedAndNoWriteIsLost) {
    // Declared before p, so p is destroyed first and closes while this is still in place.
    testing::FullDisk disk;
    auto p = open();
    // These commits let the journal reach some size, which the later ones have to make do with.
    for (std::int32_t v = 1; v <= 30; ++v) {
        p->set_int("score_point", v);
        p->commit();
    }
    disk.set_room(0);  // the journal keeps its size; nothing may grow
    for (std::int32_t v = 31; v <= 134; ++v) {
        p->set_int("score_point", v);
        p->commit();
        // Checked after each of the 104 commits, so the first one refused stops the test and names
        // its value.
        ASSERT_EQ(p->save_state(), SaveState::saving) << v;
    }
    EXPECT_GT(disk.refused(), 0);
    // Read through a separate connection, because p could answer from a value it only holds in
    // memory.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(other, "SELECT int_value FROM prefs WHERE key = 'score_point'", -1, &s,
                       nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 134);
    sqlite3_finalize(s);
    sqlite3_close(other);
}

TEST_F(UnusableStore, AFolderInTheSavesPlaceIsLeftAloneAndPlayLivesInMemory) {
    std::filesystem::create_directory(path_);
    std::ofstream(path_ + "/inside") << "kept";
    std::string aside = "unset";
    auto p = open(&aside);
    EXPECT_EQ(aside, "");
    EXPECT_EQ(p->save_state(), SaveState::unavailable);
    EXPECT_TRUE(log_has(log_, "a folder is in its place"));
    p->set_int("score_point", 5);
    p->commit();
    EXPECT_EQ(p->get_int("score_point"), 5);
    EXPECT_EQ(p->save_state(), SaveState::unavailable);
    // Closing comes before the last checks, so that it too is shown to leave the folder alone.
    p.reset();
    EXPECT_TRUE(std::filesystem::is_directory(path_));
    EXPECT_EQ(read_all(path_ + "/inside"), "kept");
    // The folder is the only thing there: no journal, no replacement store and nothing set aside.
    // The braces make a default iterator, which marks the end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(UnusableStore, AStoreThatTurnsUpLaterIsNotOverwrittenByThisRunsFirstGame) {
    std::filesystem::create_directory(path_);
    // Opens while a folder blocks the path, so this run keeps its 1500 in memory. By the time it
    // commits, a real save with 99999 has appeared there, and that one must win.
    auto p = open();
    p->set_int("score_point", 1500);
    std::filesystem::remove(path_);
    make_save(99999);  // the player's save is back
    p->commit();
    EXPECT_TRUE(log_has(log_, "do not replace it"));
    p.reset();
    EXPECT_EQ(open()->get_int("score_point"), 99999);
}

struct OrphanCase {
    const char* name;
    bool empty_store;  // a zero-length store file beside the journal, else none
};

class OrphanJournal : public UnusableStore, public ::testing::WithParamInterface<OrphanCase> {};

TEST_P(OrphanJournal, IsMovedAsideBeforeTheOpenCanDropIt) {
    crash_after_commit(path_, 777);
    // Copied before the open under test, which would otherwise be the last chance to know what the
    // journal held.
    const std::string wal = read_all(path_ + "-wal");
    ASSERT_FALSE(wal.empty());
    std::filesystem::remove(path_);
    if (GetParam().empty_store) std::ofstream(path_).flush();

    std::string aside;
    auto p = open(&aside);
    ASSERT_NE(aside, "");
    EXPECT_EQ(read_all(aside + "-wal"), wal);
    // The name is reported in both cases, but a file stands at it only if there was a store file
    // to move; with no store, just the journal goes.
    EXPECT_EQ(std::filesystem::exists(aside), GetParam().empty_store);
    EXPECT_TRUE(log_has(log_, "a journal without its store"));
    EXPECT_EQ(p->save_state(), SaveState::saving);
    EXPECT_EQ(p->get_int("score_point"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrphanJournal,
                         ::testing::Values(OrphanCase{"NoStore", false},
                                           OrphanCase{"EmptyStore", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UnusableStore, AJournalFromAnotherStoreIsMovedAsideAndOurOwnIsTakenUp) {
    const std::string other = dir_ + "/other.db";
    // Provides a journal from a different store. Its 5 must never show up as the player's score.
    crash_after_commit(other, 5);
    make_save(4321);
    crash_after_commit(path_, 4444);  // our own crash: its journal holds our last commit
    {
        auto p = open();
        // Our own journal is applied: 4444 instead of the 4321 in the main file. Closing at the
        // end of the block leaves 4444 in the store before the journal is swapped.
        EXPECT_EQ(p->get_int("score_point"), 4444);
        EXPECT_FALSE(log_has(log_, "another store"));
    }
    std::filesystem::copy_file(other + "-wal", path_ + "-wal",
                               std::filesystem::copy_options::overwrite_existing);
    std::string aside;
    auto p = open(&aside);
    EXPECT_EQ(p->get_int("score_point"), 4444);
    EXPECT_EQ(p->get_text("count_t"), "37");
    ASSERT_NE(aside, "");
    EXPECT_EQ(read_all(aside + "-wal"), read_all(other + "-wal"));
    // Here aside is only the base of the journal's new name; the store itself was not moved.
    EXPECT_FALSE(std::filesystem::exists(aside)) << "the player's save stays where it is";
    EXPECT_TRUE(log_has(log_, "a journal written by another store"));
}

TEST_F(UnusableStore, NumbersWiderThan32BitsAreBroughtIntoRangeWithALogLine) {
    // Creates the table that the raw statement below fills with values set_int could not pass.
    make_save(1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO prefs VALUES"
                           "('big', 4294967296, NULL), ('low', -9000000000000000000, NULL),"
                           "('huge', 1e38, NULL), ('half', 2.5, NULL), ('whole', 7.0, NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto p = open();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // 4294967296 is 2 to the power 32, so keeping only its low 32 bits would give 0. The limit
    // 2147483647 shows that the value was clamped.
    EXPECT_EQ(p->get_int("big"), kMax);
    EXPECT_EQ(p->get_int("low"), kMin);
    EXPECT_EQ(p->get_int("huge"), kMax);
    // The fraction is dropped and logged, while 7.0 loses nothing as an integer and so must leave
    // no line.
    EXPECT_EQ(p->get_int("half"), 2);
    EXPECT_EQ(p->get_int("whole"), 7);
    EXPECT_TRUE(log_has(log_, "\"big\" holds 4294967296, not a 32-bit whole number"));
    EXPECT_TRUE(log_has(log_, "\"half\" holds 2.5"));
    EXPECT_FALSE(log_has(log_, "\"whole\""));
}

}  // namespace
}  // namespace nl
