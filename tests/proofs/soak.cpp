// The soak: hours of play on a real store, at random: taps, presses, every button that can be
// clicked, typing, pauses, restarts as if killed, and clock jumps of seconds to years. After
// every step the saved game must still be one the game could have made, and at the end the
// store must reopen with what was played. Built with the sanitizers, it is where memory faults
// and undefined behaviour show.
//
//   nerilune_soak [--hours H] [--seed N] [--data-dir DIR]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "platform/prefs.h"
#include "proof_game.h"

namespace nl::proofs {
namespace {

// The LL suffix makes the product 64-bit from the first factor on. A year here is 365 days, or
// 31,536,000 seconds, with no leap days.
constexpr Ticks kYear = 365LL * 24 * 3600 * kTicksPerSecond;

struct Counts {
    // More than a figure for the report: the soak runs until this reaches its goal. Background
    // time and clock jumps do not count towards it.
    double seconds = 0;         // of game time: the frames run
    double paused_seconds = 0;  // of wall-clock time spent in the background
    std::int64_t taps = 0, presses = 0, clicks = 0, texts = 0, pauses = 0, jumps = 0,
                 restarts = 0;
};

// The result of 1 becomes the exit code, and main then leaves the store in place, so the failing
// state can be looked at.
int fail(const std::string& what, const Counts& c) {
    std::fprintf(stderr, "soak: FAILED after %.0f simulated s: %s\n", c.seconds, what.c_str());
    return 1;
}

// What must hold of the state object and the store after every step.
std::string broken_rule(ProofGame& g) {
    score* s = g.state();
    // Without a state object there is nothing to compare with, so the checks on the store and the
    // object count are passed over too.
    if (!s) return "";
    if (s->score_point < 0) return "negative points";
    if (s->bust_on != 0 && s->bust_on != 1) return "bust_on is " + std::to_string(s->bust_on);
    if (s->timmer_on != 0 && s->timmer_on != 1) return "timmer_on " + std::to_string(s->timmer_on);
    if (s->bust_on == 1 && s->timmer_on == 1) return "feeding and cooling down at once";
    // Written as a negated range so that NaN fails as well: every comparison with NaN is false,
    // and a plain "below 0 or above 60" would let it through.
    if (!(s->count_t >= 0.0f && s->count_t <= 60.0f))
        return "count_t is " + std::to_string(s->count_t);
    // Starts at 1, so the entry at index 0 is not checked; the occupancy loop does the same.
    for (std::size_t i = 1; i < s->kurage_p.size(); ++i)
        if (s->kurage_p[i] < 0 || s->kurage_p[i] > 9) return "a placement out of range";
    for (std::size_t n = 1; n < s->sui_max.size(); ++n)
        if (s->sui_max[n] < 0 || s->sui_max[n] > 8) return "an occupancy out of range";
    Prefs& p = g.app().prefs();
    if (p.save_state() != SaveState::saving) return "the store stopped saving";
    // The soak ends each pause within its own step, so this comparison runs after every step that
    // has a state object. It requires points to be saved as soon as they change.
    if (!g.paused() && p.get_int("score_point") != s->score_point)
        return "the saved points differ from the points";
    if (g.engine().all_objects().size() > 20000) return "objects pile up";
    return "";
}

int soak(double hours, std::uint64_t seed, const std::string& data_dir) {
    std::mt19937_64 rng(seed);
    const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    // Both ends are included. It works in 64 bits because clock jumps draw spans in ticks.
    const auto between = [&](std::int64_t a, std::int64_t b) {
        return std::uniform_int_distribution<std::int64_t>(a, b)(rng);
    };
    {
        Log log;
        // The store opened here lasts only for this statement, so it is released before the game
        // opens the same file.
        write_sample_save(*open_sqlite_prefs(data_dir + "/nerilune.db", log));
    }
    ProofGame g(data_dir, seed);
    Counts c;
    std::int64_t last_frames = 0;
    const double goal = hours * 3600;
    // Text that is awkward to store or draw: several scripts, a character of four UTF-8 bytes,
    // bytes that are never valid UTF-8, and quotes with a backslash.
    const char* texts[] = {"", "Luna", "くらげ🪼", "\xff\xfe", "a\"b\\c", "ミズクラゲ1"};
    while (c.seconds < goal) {
        // Out of 100 steps, about 40 just run frames, 20 tap, 5 press and hold, 20 click, 3 type,
        // 5 pause, 5 move the clock and 2 restart.
        const int roll = static_cast<int>(between(0, 99));
        if (roll < 40) {
            g.frames(static_cast<int>(between(1, 600)));
        } else if (roll < 60) {
            g.tap(static_cast<float>(between(0, 720)), static_cast<float>(between(0, 1280)));
            ++c.taps;
        } else if (roll < 65) {
            PointerInput& p = g.engine().pointer();
            p.position = Vec2(static_cast<float>(between(0, 720)),
                              static_cast<float>(between(0, 1280)));
            p.down = p.held = true;
            // Unlike a tap, the pointer stays down for up to 120 frames, or two seconds, before
            // the release gets a frame of its own.
            g.frames(static_cast<int>(between(1, 120)));
            p.up = true;
            p.held = false;
            g.frame();
            ++c.presses;
        } else if (roll < 85) {
            // Gathered anew for each click, because frames and restarts can destroy the objects of
            // an earlier list. The list does not ask whether something covers an object, so a
            // click can reach what a tap could not.
            std::vector<Object*> all = g.clickables();
            // An empty list would ask for a number between 0 and -1, which the distribution does
            // not allow.
            if (!all.empty()) {
                Object* o = all[static_cast<std::size_t>(
                    between(0, static_cast<std::int64_t>(all.size()) - 1))];
                g.app().ui().click(*o);
                ++c.clicks;
            }
            g.frame();
        } else if (roll < 88) {
            // Null when no field is active; the step then only runs its frame.
            if (TextInput* t = g.app().ui().active_text_input()) {
                t->text = texts[between(0, std::size(texts) - 1)];
                ++c.texts;
            }
            g.frame();
        } else if (roll < 93) {
            g.pause(true);
            const std::int64_t away = between(1, 600);
            // Only the clock moves here. No frame runs while paused, so the game meets the whole
            // absence at once when it resumes.
            g.clock().advance_seconds(static_cast<double>(away));
            c.paused_seconds += static_cast<double>(away);
            g.pause(false);
            ++c.pauses;
        } else if (roll < 98) {
            // Seconds to years, forward or back, within what a clock can show.
            const Ticks span = chance(0.5) ? between(1, 7200) * kTicksPerSecond
                                           : between(1, 5 * kYear);
            const Ticks now = g.clock().now();
            // A jump that would leave the range turns round instead: with now at 10 and a span of
            // 25 ticks, going back becomes going forward to 35. The upper test subtracts from
            // kLastTick rather than adding to now, so it cannot overflow.
            const Ticks to = chance(0.5) ? (now > span ? now - span : now + span)
                                         : (kLastTick - now > span ? now + span : now - span);
            g.clock().set(to);
            ++c.jumps;
        } else {
            // The app is torn down without quit and opened again on the same store. The clock and
            // the frame count belong to ProofGame and carry on, so the difference taken below
            // stays right.
            g.restart();
            ++c.restarts;
        }
        // Counts only the frames of this step: 600 frames add 10 seconds, while a pause, jump or
        // restart adds none. It comes before the check so that a failure reports the time
        // including the step that caused it.
        c.seconds += static_cast<double>(g.frames_run() - last_frames) / 60.0;
        last_frames = g.frames_run();
        if (const std::string broken = broken_rule(g); !broken.empty()) return fail(broken, c);
    }
    score* s = g.state();
    // Read before quit, while the state object is still there. The rules above forbid negative
    // points, so -1 can only mean that there was no state object, and the points check below is
    // then skipped.
    const int points = s ? s->score_point : -1;
    g.app().quit();
    // The store reopens with what was played, and nothing was moved aside.
    Log log;
    std::string aside;
    auto store = open_sqlite_prefs(data_dir + "/nerilune.db", log, &aside);
    if (!aside.empty() || store->save_state() != SaveState::saving)
        return fail("the store did not reopen cleanly", c);
    if (points >= 0 && store->get_int("score_point") != points)
        return fail("the reopened store lost points", c);
    std::printf(
        "soak: %.1f simulated hours of play (%lld frames) and %.1f in the background, %lld taps, "
        "%lld presses, %lld clicks, %lld texts, %lld pauses, %lld clock jumps, %lld restarts: "
        "every rule held\n",
        c.seconds / 3600, static_cast<long long>(g.frames_run()), c.paused_seconds / 3600,
        static_cast<long long>(c.taps), static_cast<long long>(c.presses),
        static_cast<long long>(c.clicks), static_cast<long long>(c.texts),
        static_cast<long long>(c.pauses), static_cast<long long>(c.jumps),
        static_cast<long long>(c.restarts));
    return 0;
}

}  // namespace
}  // namespace nl::proofs

int main(int argc, char** argv) {
    double hours = 1;
    std::uint64_t seed = 1;
    std::string data_dir;
    // Arguments are read in pairs, a flag and its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--hours") {
            hours = std::atof(value.c_str());
        } else if (flag == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (flag == "--data-dir") {
            data_dir = value;
        } else {
            std::fprintf(stderr, "usage: nerilune_soak [--hours H] [--seed N] [--data-dir DIR]\n");
            // 2 stands for a run that could not start, 1 for a broken rule.
            return 2;
        }
    }
    // Must be noted before data_dir is filled in below, since it decides whether the directory may
    // be deleted at the end.
    bool temporary = data_dir.empty();
    if (temporary) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nerilune-soak-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a
        // writable string.
        if (!::mkdtemp(pattern.data())) return 2;
        data_dir = pattern;
    }
    std::filesystem::create_directories(data_dir);
    const int rc = nl::proofs::soak(hours, seed, data_dir);
    // A directory named by the caller is never removed, and a temporary one only after success.
    if (temporary && rc == 0) std::filesystem::remove_all(data_dir);
    return rc;
}
