/*
 * Converts between calendar fields, text and ticks of 100 ns counted from the start of year 1, and
 * reads the local clock. ticks_from_civil and civil_from_ticks are the core: parsing, the clock
 * and the zone lookup each go through one of them, and both rest on the same count of days in
 * years that begin in March. These ticks carry local time with no zone attached;
 * utc_offset_seconds gives the zone's offset for such a value. The last offset is kept per thread,
 * so its reuse needs no lock.
 */
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/device.h"

namespace nl {
namespace {

constexpr Ticks kTicksPerMillisecond = 10'000;
constexpr Ticks kTicksPerMinute = 60 * kTicksPerSecond;
constexpr Ticks kTicksPerHour = 60 * kTicksPerMinute;
constexpr Ticks kTicksPerDay = 24 * kTicksPerHour;

// Floor division, so instants before year 1 still map to a sensible (proleptic) date.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Division truncates toward zero, so -1 / 10 gives 0; a remainder with differing signs takes
    // it down to -1.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days from 0001-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm, shifted).
constexpr std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years counted from March have the leap day last, so it shifts no later month; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12;
    // The fraction gives the days before each month, counted from March: 0 for March, 31 for
    // April, 61 for May.
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    // For 1 January of year 1, y is 0 and mp is 10, so doy and doe are both 306 and the function
    // returns 0.
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 306 = days from 0000-03-01 to 0001-01-01.
    return era * 146097 + doe - 306;
}

struct Date {
    std::int64_t year;
    int month, day;
};

constexpr Date civil_from_days(std::int64_t days) {
    const std::int64_t z = days + 306;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last term settles the era's final day:
    // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month fraction: doy 306 gives mp 10, which is January, and the day below comes
    // out as 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

static_assert(days_from_civil(1, 1, 1) == 0);
static_assert(civil_from_days(0).year == 1 && civil_from_days(0).month == 1);

bool is_leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `n` digits at `pos`; -1 when any is not a digit.
int digits(std::string_view s, std::size_t pos, std::size_t n) {
    if (pos + n > s.size()) return -1;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

}  // namespace

Ticks ticks_from_civil(const CivilTime& t) {
    // Out-of-range fields roll over arithmetically (second 60 is the next minute); absurd
    // values saturate instead of overflowing.
    __extension__ using Wide = __int128;
    // The sum is made in 128 bits because a large int year times the ticks of a day does not fit
    // in 64; the range is checked only once everything is added.
    const Wide ticks = Wide{days_from_civil(t.year, t.month, t.day)} * kTicksPerDay +
                       Wide{t.hour} * kTicksPerHour + Wide{t.minute} * kTicksPerMinute +
                       Wide{t.second} * kTicksPerSecond +
                       Wide{t.millisecond} * kTicksPerMillisecond + t.sub_millisecond_ticks;
    if (ticks > std::numeric_limits<Ticks>::max()) return std::numeric_limits<Ticks>::max();
    if (ticks < std::numeric_limits<Ticks>::min()) return std::numeric_limits<Ticks>::min();
    return static_cast<Ticks>(ticks);
}

CivilTime civil_from_ticks(Ticks ticks) {
    // Rounding down keeps `rest` from 0 to one tick short of a day, so no time field is negative.
    // Tick -1 is day -1, the last tick of 31 December of year 0.
    const std::int64_t days = floor_div(ticks, kTicksPerDay);
    Ticks rest = ticks - days * kTicksPerDay;
    const Date date = civil_from_days(days);
    CivilTime t;
    t.year = static_cast<int>(date.year);
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    t.minute = static_cast<int>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    t.second = static_cast<int>(rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    t.millisecond = static_cast<int>(rest / kTicksPerMillisecond);
    t.sub_millisecond_ticks = static_cast<int>(rest % kTicksPerMillisecond);
    return t;
}

std::optional<Ticks> parse_iso_local(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS, then optionally '.' and 1 to 7 fraction digits. A space may stand
    // for the 'T'.
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') ||
        s[13] != ':' || s[16] != ':') {
        return std::nullopt;
    }
    CivilTime t;
    t.year = digits(s, 0, 4);
    t.month = digits(s, 5, 2);
    t.day = digits(s, 8, 2);
    t.hour = digits(s, 11, 2);
    t.minute = digits(s, 14, 2);
    t.second = digits(s, 17, 2);
    // A field with a non-digit is -1 and fails its lower bound here. The month must be checked
    // before the day, since days_in_month uses it as an array index.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > days_in_month(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    Ticks fraction = 0;
    if (s.size() > 19) {
        const std::size_t n = s.size() - 20;
        // A bare '.' leaves n at 0 and is refused, as is a zone suffix such as 'Z'.
        if (s[19] != '.' || n < 1 || n > 7) return std::nullopt;
        const int v = digits(s, 20, n);
        if (v < 0) return std::nullopt;
        fraction = v;
        // Scales the digits to ticks: ".5" is 5 with n = 1, and six multiplications make 5,000,000
        // ticks, or 500 ms.
        for (std::size_t i = n; i < 7; ++i)
            fraction *= 10;
    }
    return ticks_from_civil(t) + fraction;
}

std::string ticks_to_text(Ticks ticks) {
    // A signed 64-bit number takes at most 20 characters, so to_chars cannot run out of room. It
    // writes no ending zero; the length comes from r.ptr.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, ticks);
    return std::string(buf, r.ptr);
}

std::optional<Ticks> ticks_from_text(std::string_view text) {
    // from_chars already refuses '+', spaces and overflow; the full text must be consumed.
    Ticks v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // Empty text fails with an error code, while "12x" parses as 12 but stops before the end.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::string remaining_time_label(Ticks span) {
    // Unsigned magnitude, so the most negative span does not overflow.
    const bool negative = span < 0;
    const std::uint64_t mag =
        negative ? 0 - static_cast<std::uint64_t>(span) : static_cast<std::uint64_t>(span);
    // Parts of a second are dropped from the magnitude, so -1.5 seconds reads "-0:00:01".
    const std::uint64_t total_seconds = mag / static_cast<std::uint64_t>(kTicksPerSecond);
    const std::uint64_t hours = total_seconds / 3600;
    const unsigned minutes = static_cast<unsigned>(total_seconds / 60 % 60);
    const unsigned seconds = static_cast<unsigned>(total_seconds % 60);
    std::string out = negative ? "-" : "";
    // Hours are neither padded nor wrapped into days: 90061 seconds read "25:01:01".
    out += std::to_string(hours);
    out += ':';
    out += static_cast<char>('0' + minutes / 10);
    out += static_cast<char>('0' + minutes % 10);
    out += ':';
    out += static_cast<char>('0' + seconds / 10);
    out += static_cast<char>('0' + seconds % 10);
    return out;
}

namespace {
// Treats the ticks as local wall time; mktime fills in tm_gmtoff, the offset in force at that
// time, daylight saving included.
std::int64_t zone_offset_seconds(Ticks local) {
    const CivilTime c = civil_from_ticks(local);
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    t.tm_isdst = -1;  // the zone's rules decide
    // -1 is also mktime's true answer for the second before 1970 in UTC, so it is not taken as a
    // failure by itself.
    if (::mktime(&t) == static_cast<std::time_t>(-1) && t.tm_year == 0) return 0;
    // No zone is a day away from UTC; anything else is a broken rule.
    return t.tm_gmtoff > -86400 && t.tm_gmtoff < 86400 ? t.tm_gmtoff : 0;
}
}  // namespace

std::int64_t utc_offset_seconds(Ticks local) {
    // The zone's rules are looked up by the second, and a wait asks each frame: the frames of
    // one second, under the same TZ, get the answer of the first.
    struct Last {
        bool valid = false;
        Ticks second = 0;
        bool zone_set = false;
        std::string zone;
        std::int64_t offset = 0;
    };
    thread_local Last last;
    const Ticks second = floor_div(local, kTicksPerSecond);
    const char* zone = std::getenv("TZ");
    // TZ is compared at each call, so a change of it takes effect even within the same second. An
    // unset TZ and an empty one are told apart by zone_set, as both leave `zone` empty.
    if (last.valid && last.second == second && last.zone_set == (zone != nullptr) &&
        (!zone || last.zone == zone))
        return last.offset;
    last.valid = true;
    last.second = second;
    last.zone_set = zone != nullptr;
    // The text is copied because getenv's pointer may not outlive a change of the environment.
    last.zone = zone ? zone : "";
    last.offset = zone_offset_seconds(local);
    return last.offset;
}

// Gives local wall time, so it can jump either way when the clock is set or daylight saving
// changes.
Ticks SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const std::time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    CivilTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(ts.tv_nsec / 1'000'000);
    // What is left below a millisecond, in units of 100 ns: 123,456,789 ns gives 123 ms and 4567
    // ticks.
    t.sub_millisecond_ticks = static_cast<int>(ts.tv_nsec % 1'000'000 / 100);
    return ticks_from_civil(t);
}

}  // namespace nl
