// Music kept between runs. A piece of music, once made, is kept as a file of its 16-bit samples
// in the cache folder and played from there through a small read-ahead, so that a returning
// player never holds the piece whole in memory, nor makes it again.
//
// A file is trusted only when its header matches what the game would make now: the format,
// the piece's name, its length, the sample rate and layout, the key of the code that made it,
// and a checksum of its samples (checked when it is opened). Anything else is made again.
// A file is written under a temporary name and renamed into place, so a reader never sees half
// of one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

// What a kept piece must match.
struct PieceKey {
    std::string name;            // the clip's own name; see MusicCache::keepable
    std::uint64_t samples = 0;   // 16-bit samples, stereo interleaved (twice the frames)
    std::uint32_t rate = 0;      // frames a second
    std::uint64_t code_key = 0;  // the code that makes it; 0: never kept
};

// A kept piece, open and checked: its samples read by position.
class PieceFile {
public:
    PieceFile(int fd, std::uint64_t samples) : fd_(fd), samples_(samples) {}
    ~PieceFile();
    PieceFile(const PieceFile&) = delete;
    PieceFile& operator=(const PieceFile&) = delete;

    std::uint64_t samples() const { return samples_; }
    // `n` samples from sample `at` (taken modulo the length: the piece loops); false when the
    // file cannot give them.
    bool read(std::uint64_t at, std::int16_t* out, std::size_t n) const;

private:
    int fd_;
    std::uint64_t samples_;
};

// A piece kept as it is made: its samples go in order to a temporary file, which becomes the
// kept piece once it is whole, so that the piece is never held whole in memory. Dropped
// unfinished, it leaves nothing behind.
class PieceWriter {
public:
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // The next `n` samples; false once a write has failed (what follows is not written).
    bool add(const std::int16_t* samples, std::size_t n);
    // Checks that every sample of the key came, writes the header and puts the file in place;
    // false with `why`, and nothing left behind.
    bool finish(std::string& why);

private:
    friend class MusicCache;
    PieceWriter(int fd, std::string temporary, std::string file, PieceKey key);
    bool flush();

    int fd_;
    std::string temporary_, file_;
    PieceKey key_;
    std::vector<unsigned char> pending_;  // less than a chunk, not written yet
    std::uint64_t samples_ = 0, checksum_;
    bool failed_ = false;
    int error_ = 0;  // of the first write that failed
};

class MusicCache {
public:
    // Bumped whenever the file layout changes.
    static constexpr std::uint32_t kFormatVersion = 1;

    // `folder` is made when a piece is first stored. Empty: nothing is kept.
    explicit MusicCache(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }

    // Whether a piece can be kept at all: a cache folder, a code key, and a name of 1..15
    // letters, digits, '_' or '-' (only such a name becomes part of a path).
    bool keepable(const PieceKey& key) const;
    // The file a keepable piece is kept in.
    std::string path(const PieceKey& key) const;

    // The kept piece when its file is whole and matches `key`; otherwise nullptr and `why`
    // says what was wrong ("not kept yet" for a missing file).
    std::unique_ptr<PieceFile> open(const PieceKey& key, std::string& why) const;
    // Begins keeping a piece as it is made; nullptr with `why` when it cannot be kept or the
    // folder or the file cannot be written.
    std::unique_ptr<PieceWriter> begin(const PieceKey& key, std::string& why) const;
    // Keeps `key.samples` samples at once; false with `why` when the folder or the file cannot
    // be written (nothing is left behind then).
    bool store(const PieceKey& key, const std::int16_t* samples, std::string& why) const;

private:
    std::string folder_;
};

// The read-ahead between a kept piece and the audio thread: one thread tops it up from the
// file, the audio thread takes samples from it, and neither ever waits for the other.
class PieceStream {
public:
    // Read-ahead of `frames` stereo frames.
    PieceStream(std::unique_ptr<PieceFile> file, std::size_t frames);

    // Reads from the file until the read-ahead is full; false when the file fails (what it
    // held before stays). One thread at a time.
    bool top_up();
    // The next `frames` frames, looping at the piece's end; false, taking nothing, when fewer
    // are read ahead. The audio thread only.
    bool take(std::int16_t* out, std::size_t frames);

private:
    std::unique_ptr<PieceFile> file_;
    std::vector<std::int16_t> ring_;
    std::atomic<std::uint64_t> written_{0};  // samples put in, ever; only top_up moves it
    std::atomic<std::uint64_t> taken_{0};    // samples taken out, ever; only take moves it
};

}  // namespace nl
