/*
 * Keeps made music as checked files of samples and plays it back through a ring buffer.
 * MusicCache::begin hands out a PieceWriter, which gathers samples into chunks, writes them behind
 * the space left for the header, and writes the header last, when the count and checksum are
 * known. MusicCache::open compares such a file with the key and reads it through once before
 * handing out a PieceFile. PieceStream then copies from that file into its ring on one thread and
 * out of it on another, sharing only two atomic counters. Writer and reader must agree on the
 * header layout, the chunk size and the checksum.
 */
#include "platform/device/music_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/device.h"

namespace nl {

namespace {

// The file: a header of kHeaderBytes, then the samples as the machine holds them.
//   0  magic "NLPIECE\0"    8  format version   12 byte-order mark   16 rate   20 channels
//   24 bits per sample      28 (zero)           32 samples           40 code key
//   48 checksum of the samples                  56 name, NUL-padded to 16 bytes
constexpr std::size_t kHeaderBytes = 72;
constexpr std::size_t kNameBytes = 16;
constexpr char kMagic[8] = {'N', 'L', 'P', 'I', 'E', 'C', 'E', '\0'};
// A machine of the opposite byte order would read this as 0x04030201, so open refuses samples it
// would otherwise play with their bytes swapped.
constexpr std::uint32_t kByteOrder = 0x01020304;
constexpr std::uint32_t kChannels = 2;
constexpr std::uint32_t kBits = 16;
// Checked and copied this much at a time.
constexpr std::size_t kChunkBytes = 64 * 1024;

struct Header {
    std::uint32_t version = 0, byte_order = 0, rate = 0, channels = 0, bits = 0;
    std::uint64_t samples = 0, code_key = 0, checksum = 0;
    std::string name;
};

// The type of v decides how many bytes are written, so each field's type in Header must fit its
// slot in the layout above, and decode must name the same type.
template <typename T>
void put(std::array<unsigned char, kHeaderBytes>& b, std::size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}
template <typename T>
T get(const std::array<unsigned char, kHeaderBytes>& b, std::size_t at) {
    T v{};
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

std::array<unsigned char, kHeaderBytes> encode(const Header& h) {
    // Zeroed first, so that the unused bytes at 28 and the padding after the name are the same in
    // every file.
    std::array<unsigned char, kHeaderBytes> b{};
    std::memcpy(b.data(), kMagic, sizeof kMagic);
    put(b, 8, h.version);
    put(b, 12, h.byte_order);
    put(b, 16, h.rate);
    put(b, 20, h.channels);
    put(b, 24, h.bits);
    put(b, 32, h.samples);
    put(b, 40, h.code_key);
    put(b, 48, h.checksum);
    // At most 15 bytes are copied, so the last of the 16 stays NUL.
    std::memcpy(b.data() + 56, h.name.data(), std::min(h.name.size(), kNameBytes - 1));
    return b;
}

// False when the bytes are not a header at all.
bool decode(const std::array<unsigned char, kHeaderBytes>& b, Header& h) {
    if (std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) return false;
    h.version = get<std::uint32_t>(b, 8);
    h.byte_order = get<std::uint32_t>(b, 12);
    h.rate = get<std::uint32_t>(b, 16);
    h.channels = get<std::uint32_t>(b, 20);
    h.bits = get<std::uint32_t>(b, 24);
    h.samples = get<std::uint64_t>(b, 32);
    h.code_key = get<std::uint64_t>(b, 40);
    h.checksum = get<std::uint64_t>(b, 48);
    const auto* name = reinterpret_cast<const char*>(b.data() + 56);
    // strnlen stops at 16 bytes, so a damaged header without a NUL cannot lead the read past the
    // array.
    h.name.assign(name, strnlen(name, kNameBytes));
    return true;
}

// A fast 64-bit hash of the samples, a word at a time. Fed in pieces, every piece but the last
// is a whole number of words, so the sum does not depend on how the bytes were cut.
class Checksum {
public:
    Checksum() = default;
    // The hash value is the whole state, so a sum can be stopped, kept as a plain number and taken
    // up again, as PieceWriter does between chunks.
    explicit Checksum(std::uint64_t so_far) : h_(so_far) {}
    void add(const unsigned char* p, std::size_t n) {
        // Twelve bytes are mixed as one word and then four single bytes. A piece cut at 12 would
        // thus give another sum than the same bytes fed together; chunks of 65536 bytes are whole
        // words, so only the last can have such a tail.
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, 8);
            mix(w);
        }
        for (; n > 0; ++p, --n)
            mix(*p);
    }
    std::uint64_t value() const { return h_; }

private:
    // Files already kept carry sums made by this arithmetic; after a change to it they fail the
    // check in open.
    void mix(std::uint64_t w) {
        h_ = (h_ ^ w) * 0x100000001b3ULL;
        h_ ^= h_ >> 32;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

std::string error_text() {
    return std::strerror(errno);
}

// Temporaries of `file` that a process killed while writing left behind. One younger than this
// may be another run's, being written now.
constexpr std::time_t kOrphanAge = 10 * 60;
void remove_orphans(const std::string& folder, const std::string& file_name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    // The dot ends the name, so the temporaries of "ab.pcm" are not taken for those of "b.pcm" or
    // "a.pcm".
    const std::string prefix = file_name + ".";
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link is not a regular file here and
        // stays. The age runs from the last write: 601 seconds is old enough, 600 is not.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kOrphanAge)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

// --- the file

PieceFile::~PieceFile() {
    ::close(fd_);
}

bool PieceFile::read(std::uint64_t at, std::int16_t* out, std::size_t n) const {
    // Also keeps the modulo below from dividing by zero.
    if (samples_ == 0) return false;
    // With 1000 samples, a read of 30 at 2990 starts at 990, takes 10 there and then 20 from the
    // start. A request longer than the piece goes round as often as needed. After a failure, out
    // may be partly filled.
    std::uint64_t pos = at % samples_;
    while (n > 0) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(n, samples_ - pos));
        if (!read_at(fd_, out, part * sizeof(std::int16_t),
                     kHeaderBytes + pos * sizeof(std::int16_t)))
            return false;
        out += part;
        n -= part;
        pos = 0;
    }
    return true;
}

// --- the cache

bool MusicCache::keepable(const PieceKey& key) const {
    // The count covers both channels, so an odd one would end in half a frame.
    if (folder_.empty() || key.code_key == 0 || key.samples == 0 || key.samples % 2 != 0)
        return false;
    if (key.name.empty() || key.name.size() >= kNameBytes) return false;
    // With neither '/' nor '.' allowed, the name cannot lead out of the folder. The ranges are
    // spelled out so that the locale has no say in them.
    return std::all_of(key.name.begin(), key.name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::string MusicCache::path(const PieceKey& key) const {
    return folder_ + (folder_.ends_with('/') ? "" : "/") + key.name + ".pcm";
}

std::unique_ptr<PieceFile> MusicCache::open(const PieceKey& key, std::string& why) const {
    if (!keepable(key)) {
        why = "not a piece that can be kept";
        return nullptr;
    }
    const std::string file = path(key);
    // O_NOFOLLOW makes the open fail when the file's name is a symbolic link.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        why = errno == ENOENT ? "not kept yet" : "cannot open " + file + ": " + error_text();
        return nullptr;
    }
    auto piece = std::make_unique<PieceFile>(fd, key.samples);  // closes it on every return
    std::array<unsigned char, kHeaderBytes> bytes{};
    Header h;
    if (!read_at(fd, bytes.data(), bytes.size(), 0) || !decode(bytes, h)) {
        why = "its file is short or not a kept piece";
        return nullptr;
    }
    // Tested ahead of the other fields, because their meaning depends on the format and byte
    // order.
    if (h.version != kFormatVersion || h.byte_order != kByteOrder) {
        why = "its file is of another format (version " + std::to_string(h.version) + ")";
        return nullptr;
    }
    // Compared before length and rate, so a build that changed those as well is still reported as
    // another build.
    if (h.code_key != key.code_key) {
        why = "its file was made by another build of the game";
        return nullptr;
    }
    if (h.name != key.name || h.samples != key.samples || h.rate != key.rate ||
        h.channels != kChannels || h.bits != kBits) {
        why = "its file holds another piece, length or rate";
        return nullptr;
    }
    struct stat st {};
    // The size must match exactly: 1000 samples need 72 + 2000 = 2072 bytes, and a longer file is
    // refused just as a shorter one is.
    const std::uint64_t expected = kHeaderBytes + key.samples * sizeof(std::int16_t);
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != expected) {
        why =
            "its file is " + std::to_string(st.st_size) + " bytes, not " + std::to_string(expected);
        return nullptr;
    }
    Checksum sum;
    std::vector<unsigned char> chunk(kChunkBytes);
    // Reads the samples in the same chunk size the writer summed them in, so both cut the bytes at
    // the same places.
    for (std::uint64_t at = kHeaderBytes; at < expected;) {
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, expected - at));
        if (!read_at(fd, chunk.data(), n, at)) {
            why = "its file cannot be read: " + error_text();
            return nullptr;
        }
        sum.add(chunk.data(), n);
        at += n;
    }
    if (sum.value() != h.checksum) {
        why = "its file is damaged (the samples' checksum does not match)";
        return nullptr;
    }
    return piece;
}

std::unique_ptr<PieceWriter> MusicCache::begin(const PieceKey& key, std::string& why) const {
    if (!keepable(key)) {
        why = "not a piece that can be kept";
        return nullptr;
    }
    if (!make_dirs(folder_)) {
        why = "cannot make the cache folder " + folder_ + ": " + error_text();
        return nullptr;
    }
    // Done once the folder exists and before this run's own temporary is made.
    remove_orphans(folder_, key.name + ".pcm");
    const std::string file = path(key);
    std::string temporary;
    const int fd = open_temporary(file, temporary, why);
    if (fd < 0) return nullptr;
    // The constructor is private and open to MusicCache as a friend, which std::make_unique is
    // not.
    return std::unique_ptr<PieceWriter>(new PieceWriter(fd, std::move(temporary), file, key));
}

bool MusicCache::store(const PieceKey& key, const std::int16_t* samples, std::string& why) const {
    std::unique_ptr<PieceWriter> writer = begin(key, why);
    if (!writer) return false;
    // The result can be ignored here: a failed write is remembered in the writer, and finish
    // reports it.
    writer->add(samples, key.samples);
    return writer->finish(why);
}

// --- keeping a piece as it is made

PieceWriter::PieceWriter(int fd, std::string temporary, std::string file, PieceKey key)
    : fd_(fd),
      temporary_(std::move(temporary)),
      file_(std::move(file)),
      key_(std::move(key)),
      checksum_(Checksum().value()) {
    // pending_ never grows past one chunk, so it is not reallocated while samples come in.
    pending_.reserve(kChunkBytes);
}

PieceWriter::~PieceWriter() {
    // A descriptor still open means finish was never reached, so the unfinished temporary is
    // removed.
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
}

bool PieceWriter::flush() {
    if (pending_.empty() || failed_) return !failed_;
    Checksum sum(checksum_);
    sum.add(pending_.data(), pending_.size());
    checksum_ = sum.value();
    // samples_ already counts the pending bytes, so they are taken off again to find where they
    // start. The first full chunk has samples_ at 32768 and goes to 72 + 65536 - 65536 = 72; the
    // second goes to 65608.
    const std::uint64_t at = kHeaderBytes + samples_ * sizeof(std::int16_t) - pending_.size();
    if (!write_at(fd_, pending_.data(), pending_.size(), at)) {
        failed_ = true;
        // Kept because finish may report it much later, when errno has changed.
        error_ = errno;
    }
    pending_.clear();
    return !failed_;
}

bool PieceWriter::add(const std::int16_t* samples, std::size_t n) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    std::size_t left = n * sizeof(std::int16_t);
    // 100000 samples are 200000 bytes: three chunks are written and 3392 bytes stay pending. A
    // full buffer is flushed at once, so there is room on each pass and the loop moves on. Chunk
    // and sample sizes are both even, so no sample is split.
    while (left > 0 && !failed_) {
        const std::size_t part = std::min(left, kChunkBytes - pending_.size());
        pending_.insert(pending_.end(), bytes, bytes + part);
        samples_ += part / sizeof(std::int16_t);
        bytes += part;
        left -= part;
        if (pending_.size() == kChunkBytes) flush();
    }
    return !failed_;
}

bool PieceWriter::finish(std::string& why) {
    if (fd_ < 0) {
        why = "it is finished already";
        return false;
    }
    // Writes out the last, partly filled chunk, which also brings checksum_ up to date for the
    // header.
    flush();
    bool ok = !failed_;
    if (!ok) {
        why = "cannot write " + temporary_ + ": " + std::strerror(error_);
    } else if (samples_ != key_.samples) {
        ok = false;
        why = "it came out " + std::to_string(samples_) + " samples long, not " +
              std::to_string(key_.samples);
    }
    if (ok) {
        Header h;
        h.version = MusicCache::kFormatVersion;
        h.byte_order = kByteOrder;
        h.rate = key_.rate;
        h.channels = kChannels;
        h.bits = kBits;
        h.samples = key_.samples;
        h.code_key = key_.code_key;
        h.checksum = checksum_;
        h.name = key_.name;
        const auto header = encode(h);
        // Until this write the first 72 bytes hold no magic, so the temporary would not pass
        // decode.
        if (!write_at(fd_, header.data(), header.size(), 0)) {
            ok = false;
            why = "cannot write " + temporary_ + ": " + error_text();
        }
    }
    const int fd = fd_;
    // Cleared before the descriptor is handed on, so the destructor neither closes it again nor
    // unlinks the temporary's name. A second finish is turned away by the same mark.
    fd_ = -1;
    return finish_temporary(fd, temporary_, file_, ok, why);
}

// --- the read-ahead

PieceStream::PieceStream(std::unique_ptr<PieceFile> file, std::size_t frames)
    : file_(std::move(file)), ring_(std::max<std::size_t>(frames, 1) * 2) {}

bool PieceStream::top_up() {
    const std::size_t size = ring_.size();
    // Acquire pairs with the release in take: samples counted as taken have been copied out before
    // their slots are filled again. The value is read once, so space freed during this call waits
    // for the next.
    const std::uint64_t taken = taken_.load(std::memory_order_acquire);
    std::uint64_t written = written_.load(std::memory_order_relaxed);
    // Reads wait until an eighth of the read-ahead is free, so that they stay large.
    while (size - (written - taken) >= std::max<std::size_t>(size / 8, 2)) {
        const auto at = static_cast<std::size_t>(written % size);
        // Limited by the free space and by the ring's end. With size 800, written 700 and taken
        // 400, 500 are free: 100 go to the end, then 400 to the start.
        const std::size_t n = std::min(size - static_cast<std::size_t>(written - taken), size - at);
        // written counts on without wrapping and PieceFile::read takes it modulo the length, which
        // makes the piece loop. If the read fails, written_ has not moved, so take never sees the
        // partly filled slots.
        if (!file_->read(written, ring_.data() + at, n)) return false;
        written += n;
        // Release makes the samples visible to the audio thread before the count that announces
        // them.
        written_.store(written, std::memory_order_release);
    }
    return true;
}

bool PieceStream::take(std::int16_t* out, std::size_t frames) {
    const std::size_t n = frames * 2, size = ring_.size();
    // More than the whole ring can never be ready, however long the caller waits.
    if (n > size) return false;
    const std::uint64_t taken = taken_.load(std::memory_order_relaxed);
    // The counters only grow, so their difference is the number of samples ready: 0 is empty and
    // size is full. The other thread can only add to it, so the check still holds during the copy.
    if (written_.load(std::memory_order_acquire) - taken < n) return false;
    const auto at = static_cast<std::size_t>(taken % size);
    // With size 800 and taken at 700, 150 frames are 300 samples: 100 from the ring's end and 200
    // from its start. When nothing wraps, the second copy has length zero.
    const std::size_t first = std::min(n, size - at);
    std::copy_n(ring_.data() + at, first, out);
    std::copy_n(ring_.data(), n - first, out + first);
    // Stored after both copies, as it gives the slots back to top_up.
    taken_.store(taken + n, std::memory_order_release);
    return true;
}

}  // namespace nl
