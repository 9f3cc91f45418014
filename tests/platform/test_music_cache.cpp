// Music kept in the cache folder: what a file must match to be trusted, how a failed write
// leaves things, and the read-ahead that streams a kept piece around its loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/music_cache.h"
#include "temp_folder.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kKey = 0x1234abcd5678ef00ULL;

// A piece whose every sample says where it is: sample i is i mod 65521, minus 32000.
std::vector<std::int16_t> numbered(std::size_t n) {
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<std::int16_t>(static_cast<int>(i % 65521) - 32000);
    return s;
}

PieceKey key_for(std::size_t samples, std::string name = "bgm1") {
    return PieceKey{std::move(name), samples, 44100, kKey};
}

void patch(const fs::path& file, std::streamoff at, const void* bytes, std::size_t n) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
}

class MusicCacheTest : public testing::TempFolder {};

TEST_F(MusicCacheTest, OnlyAWholeMatchingFileIsTrustedAndAnythingElseIsMadeAgain) {
    const std::vector<std::int16_t> samples = numbered(20000);
    const MusicCache cache((fs::path(dir_) / "cache").string());
    const PieceKey key = key_for(samples.size());
    const fs::path file = cache.path(key);
    struct Case {
        const char* what;
        std::function<void()> spoil;  // done to the stored file
        PieceKey asked;               // what the game asks for
        const char* why;
    };
    const std::uint32_t other_version = MusicCache::kFormatVersion + 1;
    const std::int16_t flipped = static_cast<std::int16_t>(samples[12345] ^ 0x40);
    const std::vector<Case> cases = {
        {"missing", [&] { fs::remove(file); }, key, "not kept yet"},
        {"short", [&] { fs::resize_file(file, fs::file_size(file) - 2); }, key, "bytes, not"},
        {"longer", [&] { fs::resize_file(file, fs::file_size(file) + 4); }, key, "bytes, not"},
        {"cut inside its header", [&] { fs::resize_file(file, 30); }, key, "short"},
        {"one sample changed",
         [&] {
             patch(file, static_cast<std::streamoff>(fs::file_size(file) - 2 * (20000 - 12345)),
                   &flipped, 2);
         },
         key, "damaged"},
        {"not a piece at all", [&] { std::ofstream(file) << "hello, this is not music at all"; },
         key, "not a kept piece"},
        {"another format", [&] { patch(file, 8, &other_version, 4); }, key, "another format"},
        {"made by other code", [] {}, PieceKey{"bgm1", 20000, 44100, kKey + 1}, "another build"},
        {"another length", [] {}, key_for(20002), "another piece, length or rate"},
        {"another rate", [] {}, PieceKey{"bgm1", 20000, 48000, kKey}, "another piece"},
        {"another piece's file",
         [&] {
             fs::copy_file(cache.path(key_for(20000, "bgm2")), file,
                           fs::copy_options::overwrite_existing);
         },
         key, "another piece"},
    };
    std::string why;
    ASSERT_TRUE(cache.store(key_for(20000, "bgm2"), samples.data(), why)) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cache.store(key, samples.data(), why)) << why;
        c.spoil();
        why.clear();
        EXPECT_EQ(cache.open(c.asked, why), nullptr);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Made again, the file is trusted and holds exactly the samples.
        ASSERT_TRUE(cache.store(key, samples.data(), why)) << why;
        const auto piece = cache.open(key, why);
        ASSERT_NE(piece, nullptr) << why;
        std::vector<std::int16_t> back(samples.size());
        ASSERT_TRUE(piece->read(0, back.data(), back.size()));
        EXPECT_EQ(back, samples);
    }
    // Nothing but the two pieces is left in the folder: every temporary name was renamed.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(cache.folder()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bgm1.pcm", "bgm2.pcm"}));
}

TEST_F(MusicCacheTest, OnlyPlainNamesBecomePartOfAPath) {
    const MusicCache cache(dir_);
    struct Case {
        PieceKey key;
        bool keepable;
    };
    const std::vector<Case> cases = {
        {key_for(4, "bgm1"), true},
        {key_for(4, "Piece_2-b"), true},
        {key_for(4, "../bgm1"), false},
        {key_for(4, "a/b"), false},
        {key_for(4, ""), false},
        {key_for(4, "bgm 1"), false},
        {key_for(4, "sixteen_letters_"), false},
        {key_for(3, "bgm1"), false},  // not whole frames
        {key_for(0, "bgm1"), false},
        {PieceKey{"bgm1", 4, 44100, 0}, false},  // no code key: made every run
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache.keepable(c.key), c.keepable) << c.key.name << " " << c.key.samples;
    EXPECT_FALSE(MusicCache("").keepable(key_for(4)));
    std::string why;
    const std::vector<std::int16_t> four(4, 7);
    EXPECT_FALSE(cache.store(key_for(4, "../escape"), four.data(), why));
    EXPECT_FALSE(fs::exists(fs::path(dir_).parent_path() / "escape.pcm"));
}

TEST_F(MusicCacheTest, AFailedWriteLeavesNothingBehindAndKeepsTheOldFile) {
    const std::vector<std::int16_t> samples = numbered(200000);
    std::string why;
    // A folder that cannot be made (a file is in the way; true even for root).
    std::ofstream(fs::path(dir_) / "file") << "x";
    EXPECT_FALSE(MusicCache((fs::path(dir_) / "file" / "cache").string())
                     .store(key_for(samples.size()), samples.data(), why));
    EXPECT_NE(why.find("cannot make the cache folder"), std::string::npos) << why;

    // A full disk: the file may grow only so far.
    const MusicCache cache(dir_);
    const std::vector<std::int16_t> old = numbered(1000);
    ASSERT_TRUE(cache.store(key_for(old.size()), old.data(), why)) << why;
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto old_signal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool stored = cache.store(key_for(samples.size()), samples.data(), why);
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, old_signal);
    EXPECT_FALSE(stored);
    EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2u);  // the old piece and "file": no temporary left
    EXPECT_NE(cache.open(key_for(old.size()), why), nullptr) << why;

    // What a process killed while writing left goes with the next write of that piece; a
    // temporary young enough to be another run's, being written now, stays.
    const fs::path orphan = fs::path(dir_) / "bgm1.pcm.99999.tmp";
    const fs::path busy = fs::path(dir_) / "bgm1.pcm.99998.tmp";
    std::ofstream(orphan) << "half a piece";
    std::ofstream(busy) << "being written";
    fs::last_write_time(orphan, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(cache.store(key_for(old.size()), old.data(), why)) << why;
    EXPECT_FALSE(fs::exists(orphan));
    EXPECT_TRUE(fs::exists(busy));
}

// A piece kept as it is made, in blocks of every size: it opens and reads back as the piece.
// One that comes out of another length, or is dropped half made, leaves the kept file as it
// was and no temporary behind.
TEST_F(MusicCacheTest, APieceKeptAsItIsMadeIsWholeOrNotThereAtAll) {
    const std::vector<std::int16_t> samples = numbered(200000);
    const MusicCache cache(dir_);
    const PieceKey key = key_for(samples.size());
    std::string why;
    {
        std::unique_ptr<PieceWriter> w = cache.begin(key, why);
        ASSERT_NE(w, nullptr) << why;
        for (std::size_t at = 0, size = 1; at < samples.size(); at += size, size = size * 2 + 3)
            EXPECT_TRUE(w->add(samples.data() + at, std::min(size, samples.size() - at)));
        ASSERT_TRUE(w->finish(why)) << why;
    }
    auto read_back = [&] {
        std::unique_ptr<PieceFile> f = cache.open(key, why);
        std::vector<std::int16_t> got(samples.size());
        return f && f->read(0, got.data(), got.size()) && got == samples;
    };
    EXPECT_TRUE(read_back()) << why;

    struct Case {
        const char* what;
        std::size_t count;
        bool finish;
        const char* why;  // "" when finish is not called
    };
    const std::vector<Case> cases = {
        {"short", samples.size() - 2, true, "came out 199998 samples long, not 200000"},
        {"long", samples.size() + 2, true, "came out 200002 samples long, not 200000"},
        {"dropped half made", samples.size() / 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        why.clear();
        std::vector<std::int16_t> more = samples;
        more.resize(samples.size() + 2, 7);
        const std::vector<std::int16_t>& from = c.count > samples.size() ? more : samples;
        std::unique_ptr<PieceWriter> w = cache.begin(key, why);
        ASSERT_NE(w, nullptr) << why;
        w->add(from.data(), c.count);
        if (c.finish) {
            EXPECT_FALSE(w->finish(why));
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
        w.reset();
        std::size_t files = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            files += e.is_regular_file();
        EXPECT_EQ(files, 1u) << "no temporary left";
        EXPECT_TRUE(read_back()) << why;
    }
}

// Streamed in blocks across the piece's end several times, with the read-ahead drained
// between top-ups: every sample in order, none twice, and a late take takes nothing.
TEST_F(MusicCacheTest, TheReadAheadStreamsThePieceAroundItsLoop) {
    const std::size_t frames = 10007;
    const std::vector<std::int16_t> samples = numbered(2 * frames);
    const MusicCache cache(dir_);
    std::string why;
    ASSERT_TRUE(cache.store(key_for(samples.size()), samples.data(), why)) << why;
    PieceStream stream(cache.open(key_for(samples.size()), why), 4096);
    ASSERT_TRUE(stream.top_up());
    std::vector<std::int16_t> block(2 * 1500);
    std::size_t at = 0, wrong = 0, late = 0;
    for (int i = 0; i < 40; ++i) {
        if (!stream.take(block.data(), 1500)) {
            ++late;  // nothing taken: the next take after a top-up goes on where this one was
            ASSERT_TRUE(stream.top_up());
            continue;
        }
        for (std::int16_t v : block)
            wrong += v != samples[at++ % samples.size()];
        if (i % 3 == 2) {
            ASSERT_TRUE(stream.top_up());
        }
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(late, 0u);
    EXPECT_GT(at, 3 * samples.size());
    EXPECT_FALSE(stream.take(block.data(), 5000));  // more than the read-ahead holds
}

}  // namespace
}  // namespace nl
