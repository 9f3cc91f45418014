/*
 * Checks the platform helpers for ticks, time zones, language, data folder, files, log and network
 * routes against answers worked out by hand or by a second method. The calendar tests compare the
 * library with reference_days, which month_length and the expected tick values also build on. Most
 * other tests walk a table of inputs and expected results and name the failing row. Tests that
 * change the environment do so through ScopedEnv, whose destructor restores it. Where TZ was
 * changed, tzset must follow that restore, because the C library keeps its zone for the whole
 * process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "platform/device.h"
#include "temp_folder.h"

namespace nl {
namespace {

// A tick is 100 ns: 10'000 make a millisecond and 10'000'000 a second, so a day has
// 864'000'000'000.
constexpr Ticks kTicksPerDay = 86'400 * kTicksPerSecond;

// Days since 0001-01-01 counted the long way round, independent of the library's algorithm.
std::int64_t reference_days(int y, int m, int d) {
    // Whole years before y. For 2025-01-31, py is 2024, giving 738760 + 506 - 20 + 5 = 739251
    // days; January 31 adds 30, so the result is 739281.
    const std::int64_t py = y - 1;
    std::int64_t days = py * 365 + py / 4 - py / 100 + py / 400;
    // Days before each month in a year without a leap day; m must be 1 to 12, as it indexes the
    // table directly.
    static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    days += kBefore[m - 1] + d - 1;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The leap day counts only for dates after it. In 2024, February 29 is 31 + 28 = 59 days into
    // the year, and March 1 is 59 + 0 + 1 = 60.
    if (leap && m > 2) ++days;
    return days;
}

int month_length(int y, int m) {
    // Distance from the first of this month to the first of the next. December looks at January 1
    // of the following year, which for 9999 means year 10000; that is plain arithmetic here,
    // outside the library's range.
    return reference_days(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) - reference_days(y, m, 1);
}

// Compares field by field with non-fatal checks, so one failure shows each field that differs and
// not just that the times do.
void expect_same(const CivilTime& a, const CivilTime& b) {
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.hour, b.hour);
    EXPECT_EQ(a.minute, b.minute);
    EXPECT_EQ(a.second, b.second);
    EXPECT_EQ(a.millisecond, b.millisecond);
    EXPECT_EQ(a.sub_millisecond_ticks, b.sub_millisecond_ticks);
}

TEST(Ticks, KnownInstantConvertsBothWays) {
    const CivilTime t{2025, 1, 31, 13, 5, 9, 42, 0};
    // 739281 days, then 13:05:09 as 47109 seconds, then 42 ms as 420'000 ticks.
    const Ticks expected = reference_days(2025, 1, 31) * kTicksPerDay +
                           (13 * 3600 + 5 * 60 + 9) * kTicksPerSecond + 42 * 10'000;
    // The literal pins reference_days itself, so a mistake shared by the reference and the library
    // would still show.
    EXPECT_EQ(expected, 638739255090420000);  // also checked against another calendar library
    EXPECT_EQ(ticks_from_civil(t), expected);
    expect_same(civil_from_ticks(expected), t);
}

TEST(Ticks, EveryDayOfAwkwardYearsMatchesReference) {
    // Year 1, leap and non-leap centuries, the 400-year cycle edges, today, the last year.
    for (int y : {1, 2, 4, 100, 400, 401, 1600, 1900, 2000, 2024, 2025, 9999}) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= month_length(y, m); ++d) {
                // The last tick of the day is the hardest one: rounding up anywhere lands on the
                // next date. It also makes the expected value simple, the start of the next day
                // minus one.
                const CivilTime t{y, m, d, 23, 59, 59, 999, 9999};
                const Ticks ticks = ticks_from_civil(t);
                // ASSERT ends the test at the first bad date; a broken algorithm would otherwise
                // print thousands of failures.
                ASSERT_EQ(ticks, (reference_days(y, m, d) + 1) * kTicksPerDay - 1)
                    << y << '-' << m << '-' << d;
                const CivilTime back = civil_from_ticks(ticks);
                ASSERT_TRUE(back.year == y && back.month == m && back.day == d && back.hour == 23 &&
                            back.millisecond == 999 && back.sub_millisecond_ticks == 9999)
                    << y << '-' << m << '-' << d;
            }
        }
    }
}

TEST(Ticks, RangeBounds) {
    EXPECT_EQ(ticks_from_civil({1, 1, 1, 0, 0, 0, 0, 0}), 0);
    expect_same(civil_from_ticks(0), CivilTime{1, 1, 1, 0, 0, 0, 0, 0});
    // Year 1 to 9999 spans 3'652'059 days; times 864'000'000'000, minus one, gives this value.
    const Ticks last = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    EXPECT_EQ(ticks_from_civil({9999, 12, 31, 23, 59, 59, 999, 9999}), last);
    expect_same(civil_from_ticks(last), CivilTime{9999, 12, 31, 23, 59, 59, 999, 9999});
    // A leap second from the C library rolls into the next minute instead of going wrong.
    EXPECT_EQ(ticks_from_civil({2016, 12, 31, 23, 59, 60, 0, 0}),
              ticks_from_civil({2017, 1, 1, 0, 0, 0, 0, 0}));
}

TEST(Ticks, ParseIsoLocal) {
    const Ticks base = ticks_from_civil({2025, 1, 31, 13, 5, 9, 0, 0});
    struct Case {
        const char* text;
        // nullopt marks text that must be refused.
        std::optional<Ticks> expected;
    };
    // Fraction digits count from the left, so .5 is 5'000'000 ticks and .042 is 420'000. Seven
    // digits reach a single tick, and an eighth is refused rather than rounded. Dates are held to
    // the real calendar, hence no February 29 in 1900. Second 60 is refused here although
    // ticks_from_civil accepts it. Fields have fixed widths and nothing may follow the time, not
    // even a zone letter.
    const Case cases[] = {
        {"2025-01-31T13:05:09", base},
        {"2025-01-31 13:05:09", base},
        {"2025-01-31T13:05:09.042", base + 420'000},
        {"2025-01-31T13:05:09.5", base + 5'000'000},
        {"2025-01-31T13:05:09.1234567", base + 1'234'567},
        {"0001-01-01T00:00:00", 0},
        {"2024-02-29T00:00:00", ticks_from_civil({2024, 2, 29})},
        {"2025-02-29T00:00:00", std::nullopt},
        {"1900-02-29T00:00:00", std::nullopt},
        {"0000-01-01T00:00:00", std::nullopt},
        {"2025-13-01T00:00:00", std::nullopt},
        {"2025-04-31T00:00:00", std::nullopt},
        {"2025-01-31T24:00:00", std::nullopt},
        {"2025-01-31T13:60:00", std::nullopt},
        {"2025-01-31T13:05:60", std::nullopt},
        {"2025-01-31T13:05:09.", std::nullopt},
        {"2025-01-31T13:05:09.12345678", std::nullopt},
        {"2025-01-31T13:05:09Z", std::nullopt},
        {"2025-01-31T13:05", std::nullopt},
        {"2025-1-31T13:05:09", std::nullopt},
        {"2025-01-31T13:05:0x", std::nullopt},
        {"+025-01-31T13:05:09", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_iso_local(c.text), c.expected) << c.text;
}

TEST(Ticks, TextFormIsStrictDecimal) {
    constexpr Ticks kMax = std::numeric_limits<Ticks>::max();
    constexpr Ticks kMin = std::numeric_limits<Ticks>::min();
    // kMin has no positive counterpart, so code that parses the digits first and negates
    // afterwards would overflow on it.
    for (Ticks t : {Ticks{0}, Ticks{-1}, Ticks{638739255090420000}, kMax, kMin}) {
        EXPECT_EQ(ticks_from_text(ticks_to_text(t)), t);
    }
    EXPECT_EQ(ticks_to_text(638739255090420000), "638739255090420000");
    // Leading zeros are accepted, so text and number do not match one to one: 7 is written back as
    // "7".
    EXPECT_EQ(ticks_from_text("007"), 7);
    // The whole text must be digits with at most a leading minus. The two 19-digit entries lie one
    // past kMax and one past kMin, where a careless parser wraps around.
    for (const char* junk :
         {"", "-", "+1", " 1", "1 ", "1\n", "12a", "1.5", "1e5", "0x10", "9223372036854775808",
          "-9223372036854775809", "99999999999999999999999"}) {
        EXPECT_EQ(ticks_from_text(junk), std::nullopt) << '"' << junk << '"';
    }
}

TEST(Ticks, RemainingTimeLabel) {
    constexpr Ticks s = kTicksPerSecond;
    struct Case {
        Ticks span;
        const char* label;
    };
    // Hours run on past 24, and part seconds are cut toward zero: 7199.9 s reads 1:59:59 and -1.5
    // s reads -0:00:01. The smallest value is -922337203685 whole seconds, which is 256204778
    // hours with 2885 seconds over, or 48:05; negating it as a Ticks value would overflow.
    const Case cases[] = {
        {25 * 3600 * s, "25:00:00"},
        {7199 * s + 9 * s / 10, "1:59:59"},
        {7200 * s, "2:00:00"},
        {0, "0:00:00"},
        {44 * 60 * s + 59 * s + s / 2, "0:44:59"},
        {s - 1, "0:00:00"},
        {(24 * 3600 + 61) * s, "24:01:01"},
        {100 * 3600 * s + 5, "100:00:00"},
        {-(s + s / 2), "-0:00:01"},
        {std::numeric_limits<Ticks>::min(), "-256204778:48:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remaining_time_label(c.span), c.label) << c.span;
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is recorded on the first call for a name
    // only; a second call would otherwise save what the test itself had set.
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string at once, since the pointer from getenv may stop being valid
            // after setenv or unsetenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Puts back the variables but does not call tzset, so a test that changed TZ has to do that
    // after this has run.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    // nullopt means the variable did not exist before, which differs from one set to an empty
    // text.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SystemClock, ReadsTheLocalTimeZone) {
    {
        // The inner block ends the life of env before the tzset at the end of the test.
        ScopedEnv env;
        // Nine hours east of UTC with no daylight saving, so the offset is known exactly.
        env.set("TZ", "JST-9");
        // Makes the C library read the new TZ now; localtime_r is not required to look at it
        // again.
        tzset();
        // The clock the game reads, not std::time: that one may read a coarser clock, which
        // can still show the last second just after the game's clock has passed it.
        const auto wall_seconds = [] {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            return static_cast<Ticks>(ts.tv_sec);
        };
        // Reading the wall clock on both sides brackets the tested call without assuming how long
        // it takes.
        const Ticks before = wall_seconds();
        const Ticks now = SystemClock().now();
        const Ticks after = wall_seconds();
        // 719162 days lie between 0001-01-01 and 1970-01-01.
        const Ticks unix_epoch = reference_days(1970, 1, 1) * kTicksPerDay;
        const Ticks offset = 9 * 3600 * kTicksPerSecond;
        EXPECT_GE(now, unix_epoch + before * kTicksPerSecond + offset);
        // The wall readings drop the part second, so now may be up to a second beyond after; the
        // extra second and the strict comparison allow for that.
        EXPECT_LT(now, unix_epoch + (after + 1) * kTicksPerSecond + offset);
    }
    // TZ has its old value again by now; this carries it over to later tests.
    tzset();
}

TEST(UtcOffset, FollowsTheZoneAndItsDaylightSavingWithinOneSecond) {
    {
        ScopedEnv env;
        // British rules: the clocks go forward at 01:00 on the last Sunday of March, 31 March
        // 2024.
        const Ticks before = ticks_from_civil(CivilTime{2024, 3, 31, 0, 59, 59});
        // Local times from 01:00:00 up to here do not exist that night, so the two instants are
        // really one second apart.
        const Ticks after = ticks_from_civil(CivilTime{2024, 3, 31, 2, 0, 0});
        struct Case {
            const char* zone;
            Ticks local;
            std::int64_t offset;
        };
        // Asked twice within a second each time, under zones that change between the asks.
        const char* british = "GMT0BST,M3.5.0/1,M10.5.0";
        // The order of rows matters. 500 ticks is 50 microseconds, so the third row asks about the
        // same second as the second one under another zone, and an answer remembered by second
        // alone would give 32400 and not 0. The later British rows go forward over the change and
        // back again.
        const Case cases[] = {
            {"JST-9", before, 9 * 3600},
            {"JST-9", before + 500, 9 * 3600},
            {"UTC0", before + 500, 0},
            {british, before, 0},
            {british, after, 3600},
            {british, after + 9999, 3600},
            {british, before + 9999, 0},
            {"JST-9", after, 9 * 3600},
        };
        for (const Case& c : cases) {
            // There is no tzset in this loop, so utc_offset_seconds has to pick up the new zone by
            // itself.
            env.set("TZ", c.zone);
            EXPECT_EQ(utc_offset_seconds(c.local), c.offset) << c.zone << " at " << c.local;
        }
    }
    tzset();
}

TEST(SystemLanguage, FromEnvironment) {
    struct Case {
        const char* language;
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* expected;
    };
    // nullptr leaves a variable unset. The language is the part before any underscore or dot, and
    // an unknown one comes back as its bare code. In ":ko" the empty entry is passed over, so the
    // first entry with text decides.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
        {nullptr, nullptr, nullptr, "fr_FR", "French"},
        {nullptr, nullptr, nullptr, "de", "German"},
        {nullptr, nullptr, nullptr, "C", "English"},
        {nullptr, nullptr, nullptr, "POSIX", "English"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "English"},
        {nullptr, nullptr, nullptr, nullptr, "English"},
        {nullptr, nullptr, nullptr, "xx_YY.UTF-8", "xx"},
        // LANGUAGE first, and only its first entry counts.
        {"es_ES:ja", nullptr, nullptr, "ja_JP.UTF-8", "Spanish"},
        {":ko", nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8", "Korean"},
        {"ja", nullptr, nullptr, nullptr, "Japanese"},
        // As with gettext, a locale set to C makes LANGUAGE count for nothing.
        {"ja", "C", nullptr, "ja_JP.UTF-8", "English"},
        // Then LC_ALL, LC_MESSAGES, LANG; an empty value counts as unset.
        {nullptr, "it_IT.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "Italian"},
        {"", "", "pt_BR.UTF-8", "ja_JP.UTF-8", "Portuguese"},
        {nullptr, nullptr, "", "ru_RU.UTF-8", "Russian"},
        {nullptr, "C", nullptr, "ja_JP.UTF-8", "English"},
    };
    for (const Case& c : cases) {
        // One per row, and each row sets all four variables, so neither the previous row nor the
        // tester's own locale can decide the result.
        ScopedEnv env;
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lc_all);
        env.set("LC_MESSAGES", c.lc_messages);
        env.set("LANG", c.lang);
        EXPECT_EQ(system_language_from_environment(), c.expected)
            << (c.language ? c.language : "-") << ' ' << (c.lc_all ? c.lc_all : "-") << ' '
            << (c.lc_messages ? c.lc_messages : "-") << ' ' << (c.lang ? c.lang : "-");
    }
}

TEST(SystemLanguage, NameForCode) {
    // Case does not matter for known codes, while unknown and empty ones are handed back as they
    // are.
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "Japanese"},   {"en", "English"}, {"fr", "French"},
        {"de", "German"},     {"es", "Spanish"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"zh", "Chinese"},
        {"ko", "Korean"},     {"nl", "Dutch"},   {"sv", "Swedish"},
        {"JA", "Japanese"},   {"qq", "qq"},      {"", ""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(language_name_for_code(code), name) << code;
}

TEST(DataDir, FollowsXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The slash at the end of a folder must not be doubled. Without a usable XDG_DATA_HOME the
    // path is built from HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/nerilune"},
        {"/data/xdg/", "/home/u", "/data/xdg/nerilune"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/nerilune"},  // must be ignored
        {"", "/home/u", "/home/u/.local/share/nerilune"},
        {nullptr, "/home/u/", "/home/u/.local/share/nerilune"},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(default_data_dir(), c.expected) << (c.xdg ? c.xdg : "-");
    }
}

using Files = testing::TempFolder;
using testing::read_all;

TEST_F(Files, MakeDirsExistsAndLength) {
    const std::string nested = dir_ + "/a/b/c";
    EXPECT_TRUE(make_dirs(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(make_dirs(nested));  // already there
    EXPECT_TRUE(make_dirs(dir_ + "/a/b/d/"));

    const std::string file = dir_ + "/a/f.txt";
    EXPECT_FALSE(file_exists(file));
    // -1 means there is no file to measure, which keeps it apart from the 0 of an empty file.
    EXPECT_EQ(file_length(file), -1);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next check.
    std::ofstream(file) << "";
    EXPECT_TRUE(file_exists(file));
    EXPECT_EQ(file_length(file), 0);
    std::ofstream(file) << "12345";
    EXPECT_EQ(file_length(file), 5);
    EXPECT_EQ(file_length(nested), -1);

    EXPECT_FALSE(make_dirs(file));           // a file, not a folder
    EXPECT_FALSE(make_dirs(file + "/sub"));  // cannot go through a file
    EXPECT_FALSE(make_dirs(""));
}

using LogFile = testing::TempFolder;

TEST_F(LogFile, AppendsKeepsLinesAndEchoes) {
    const std::string path = dir_ + "/nerilune.log";
    // Text from before the log is opened shows whether open_file appends or truncates.
    std::ofstream(path) << "earlier run\n";
    {
        Log log;
        ASSERT_TRUE(log.open_file(path));
        log.write("t1");
        log.set_echo_to_stderr(true);
        ::testing::internal::CaptureStderr();
        log.write("t2 くらげ");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "t2 くらげ\n");
        // Written through at once, not only when the log closes.
        EXPECT_EQ(read_all(path), "earlier run\nt1\nt2 くらげ\n");
        // lines() holds what this Log was given, without the earlier text in the file.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"t1", "t2 くらげ"}));
        EXPECT_TRUE(log.contains("t1"));
        // contains compares whole lines; "t" is merely a part of both.
        EXPECT_FALSE(log.contains("t"));
        EXPECT_FALSE(log.open_file(dir_ + "/missing/x.log"));
        log.set_echo_to_stderr(false);
        log.write("t3");  // the old file stays in use
    }
    EXPECT_EQ(read_all(path), "earlier run\nt1\nt2 くらげ\nt3\n");

    // Without a file a Log still collects its lines in memory.
    Log memory_only;
    memory_only.write("kept");
    EXPECT_TRUE(memory_only.contains("kept"));
}

TEST(Reachability, ADefaultRouteOnARealInterfaceThatIsUpCounts) {
    const std::string head =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const std::string v4_default = head +
        "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const std::string v4_local_only =
        head + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    // Flags is a hexadecimal bit set in which 1 means up and 2 means gateway. 0003 above has both;
    // 0002 lacks the up bit, so this route must not count.
    const std::string v4_default_down =
        head + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
    // An IPv6 address written as 32 hex digits; all zeros with prefix length 00 is the default
    // destination.
    const std::string zeros(32, '0');
    const std::string v6_default = zeros + " 00 " + zeros + " 00 fd000000000000000000000000000001 "
                                   "00000400 00000002 00000000 00000003     eth0\n";
    // The kernel's own refusal on loopback is no way out.
    const std::string v6_reject_lo = zeros + " 00 " + zeros + " 00 " + zeros +
                                     " ffffffff 00000001 00000000 00200200       lo\n";
    struct Case {
        const char* name;
        std::string v4, v6;
        bool reachable;
    };
    // A default route in either table is enough. Lines with too few columns are passed over as no
    // route, not treated as an error.
    for (const Case& c : {Case{"v4 default", v4_default, "", true},
                          Case{"v4 local net only", v4_local_only, v6_reject_lo, false},
                          Case{"v4 default down", v4_default_down, "", false},
                          Case{"v6 default", head, v6_default, true},
                          Case{"nothing readable", "", "", false},
                          Case{"garbage", "x\ny z\n", "1 2 3\n", false}})
        EXPECT_EQ(has_default_route(c.v4, c.v6), c.reachable) << c.name;
}

}  // namespace
}  // namespace nl
