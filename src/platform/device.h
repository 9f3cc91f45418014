// Device services: the wall clock, the system language, the data folder, files and the debug log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

class AudioOutput;
struct ShareRequest;
namespace ads {
class Networks;
}

// Local wall-clock time as a tick count: 100 ns intervals since 0001-01-01 00:00:00
// (proleptic Gregorian), no time zone attached. This is the form saved games store.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 10'000'000;
// The instants a clock can show: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.9999999.
inline constexpr Ticks kLastTick = 3'155'378'975'999'999'999;
constexpr bool reachable_instant(Ticks t) {
    return t >= 0 && t <= kLastTick;
}

struct CivilTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    int sub_millisecond_ticks = 0;  // 0..9999, the ticks below one millisecond
};

Ticks ticks_from_civil(const CivilTime& t);
CivilTime civil_from_ticks(Ticks ticks);
// "YYYY-MM-DDTHH:MM:SS[.fff]" -> ticks; nullopt when the text is not such a time.
std::optional<Ticks> parse_iso_local(std::string_view text);
// Decimal digits of a tick count, the saved form of an instant.
std::string ticks_to_text(Ticks ticks);
// A plain decimal 64-bit integer (optional leading '-'); nullopt for anything else.
std::optional<Ticks> ticks_from_text(std::string_view text);
// Seconds east of UTC that the local zone's rules (TZ) give a local instant, daylight saving
// included. Saved instants are local; this is how the real time between two of them is found.
std::int64_t utc_offset_seconds(Ticks local);
// The same instant in UTC ticks, by the local zone's rules or by a known offset.
inline Ticks utc_ticks(Ticks local, std::int64_t offset_seconds) {
    return local - offset_seconds * kTicksPerSecond;
}
// "{h}:{mm}:{ss}": whole hours including days, two-digit minutes and seconds, each truncated.
// A negative span shows its magnitude with a leading '-'.
std::string remaining_time_label(Ticks span);

// The local wall clock; tests and the script driver inject their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Ticks now() const = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
public:
    Ticks now() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Ticks start = 0) : now_(start) {}
    Ticks now() const override { return now_; }
    void set(Ticks t) { now_ = t; }
    void advance(Ticks dt) { now_ += dt; }

private:
    Ticks now_;
};

// The debug log: fixed diagnostic lines. Goes to a file, optionally to standard error, and is
// kept in memory so the script driver can look for lines.
class Log {
public:
    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends to `path` from now on (the folder must exist); false when it cannot be opened.
    bool open_file(const std::string& path);
    void set_echo_to_stderr(bool on) { echo_ = on; }
    void write(std::string_view line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;

private:
    std::FILE* file_ = nullptr;
    bool echo_ = false;
    std::vector<std::string> lines_;
    mutable std::mutex mutex_;  // lines come from the sound's and the store's threads too
};

// The English name of the system language ("Japanese", "English", "French", ...), from
// LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order; "English" when none names a language.
std::string system_language_from_environment();
// English name for an ISO 639-1 code such as "ja"; the code itself when unknown.
std::string language_name_for_code(std::string_view code);

// The data folder: $XDG_DATA_HOME/nerilune, else ~/.local/share/nerilune.
std::string default_data_dir();
// The cache folder, for what the game can make again (the music as made once):
// $XDG_CACHE_HOME/nerilune, else ~/.cache/nerilune.
std::string default_cache_dir();
// Joins a file name to a folder (the data or the cache folder) unless it is already absolute.
std::string data_path(const std::string& folder, const std::string& name);
// Creates the folder and its parents; false when that fails.
bool make_dirs(const std::string& path);
bool file_exists(const std::string& path);
// Length in bytes, or -1 when the file does not exist.
std::int64_t file_length(const std::string& path);
// Makes `parts`, one after another, the whole of `file` (mode 0600), or leaves what was there:
// they are written beside it as "FILE.PID.tmp" and renamed into place. False with the reason
// when that fails; no temporary is left.
struct FilePart {
    const void* data;
    std::size_t size;
};
bool replace_file(const std::string& file, std::initializer_list<FilePart> parts,
                  std::string& why);
// The same for a file written in pieces over time. open_temporary makes `temporary`, the
// "FILE.PID.tmp" beside `file` (removing one an earlier process of the same number left), and
// gives its descriptor, or -1 with the reason. finish_temporary closes it and, when `ok` (every
// write went well), renames it onto `file`; otherwise, or when that fails, it removes it and
// returns false, with the reason in `why` (left as the caller set it when `ok` was false).
int open_temporary(const std::string& file, std::string& temporary, std::string& why);
bool finish_temporary(int fd, const std::string& temporary, const std::string& file, bool ok,
                      std::string& why);
// All of `n` bytes written to, or read from, the open file `fd` at `offset`, going on after an
// interrupted or partial call; false on an error (reading: or on the file ending first), with
// errno saying why.
bool write_at(int fd, const void* data, std::size_t n, std::uint64_t offset);
bool read_at(int fd, void* out, std::size_t n, std::uint64_t offset);

// One instance per data folder: an exclusive lock on a file in it, held for as long as this
// object lives and released by the system however the process ends.
class FolderLock {
public:
    static constexpr const char* kFileName = "nerilune.lock";
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FolderLock& operator=(FolderLock&& o) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder's lock; false with the reason when another process holds it or the
    // lock file cannot be made.
    bool take(const std::string& folder, std::string& why);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether this machine can reach the network, from the kernel's routing tables: some interface
// other than loopback has a default route that is up. Sends nothing.
bool network_reachable_now();
// The same test on the texts of /proc/net/route and /proc/net/ipv6_route.
bool has_default_route(std::string_view ipv4_routes, std::string_view ipv6_routes);

// What the game asks of the device; one per run, owned by the app.
struct Device {
    Clock* clock = nullptr;
    Log* log = nullptr;
    std::string data_dir;
    std::function<std::string()> system_language;  // the language's English name, asked anew
    // Whether the network can be reached; asked anew each time (see network_reachable_now).
    std::function<bool()> network_reachable;
    // Opens an outside address in the browser (xdg-open, no shell); headless runs only log it.
    std::function<void(const std::string&)> open_url;
    AudioOutput* audio = nullptr;
    // The screen, when there is one: writes the last frame's picture as a PNG at `path` (false
    // when it cannot), and shows or hides the small busy indicator.
    std::function<bool(const std::string& path)> capture_screen;
    std::function<void(bool)> set_busy;
    // The share service (platform/share.h).
    std::function<void(const ShareRequest&)> share;
    ads::Networks* ads = nullptr;  // none: the game shows no ads
};

}  // namespace nl
