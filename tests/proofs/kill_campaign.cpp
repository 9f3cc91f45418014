// The kill campaign: the game plays on a real store in a child process (taps, feeding, the
// cooldown, pauses, clock jumps) and is killed with SIGKILL at a random moment, again and again
// on the same store. After every kill the store must open as it is (nothing moved aside), no
// value may have gone back past what a finished frame had saved, and the values that belong
// together must agree.
//
//   nerilune_kill_campaign [--kills N] [--seed N] [--data-dir DIR]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs.h"
#include "proof_game.h"
#include "state/saved_keys.h"

namespace nl::proofs {
namespace {

// What a finished frame had saved, as the child reports it.
struct Saved {
    std::int32_t points = 0;
    std::int32_t bust_on = 0;
    std::int32_t timmer_on = 0;
};

[[noreturn]] void play(const std::string& data_dir, std::uint64_t seed, int out) {
    std::mt19937_64 rng(seed);
    const auto between = [&](int a, int b) { return std::uniform_int_distribution<>(a, b)(rng); };
    ProofGame g(data_dir, seed);
    g.enter_aquarium();
    Prefs& p = g.app().prefs();
    for (;;) {
        const int roll = between(0, 99);
        if (roll < 50) {
            g.frames(between(1, 30));
        } else if (roll < 80) {
            g.tap(static_cast<float>(between(40, 680)), static_cast<float>(between(300, 1000)));
        } else if (roll < 88) {
            g.click("bust");  // feeding, whenever it can start
            g.frame();
        } else if (roll < 94) {
            g.pause(true);  // commits at once
            g.clock().advance_seconds(between(1, 3600));
            g.pause(false);
        } else {
            // Forward past the cooldown now and then, so feeding comes round again.
            g.clock().advance_seconds(between(60, 3 * 3600));
            g.frame();
        }
        if (p.save_state() != SaveState::saving) ::_exit(3);
        const Saved s{p.get_int("score_point"), p.get_int("bust_on"), p.get_int("timmer_on")};
        if (::write(out, &s, sizeof s) != sizeof s) ::_exit(4);
    }
}

std::string check_store(const std::string& data_dir, const Saved& last) {
    Log log;
    std::string aside;
    auto p = open_sqlite_prefs(data_dir + "/nerilune.db", log, &aside);
    if (!aside.empty()) return "the store was moved aside: " + aside;
    if (p->save_state() != SaveState::saving) return "the store does not open for writing";
    if (p->get_int("st_start01") != 1) return "the saved game is gone";
    if (p->get_int("score_point") < last.points)
        return "points went back from " + std::to_string(last.points) + " to " +
               std::to_string(p->get_int("score_point"));
    const int bust_on = p->get_int("bust_on"), timmer_on = p->get_int("timmer_on");
    const std::optional<float> count = keys::parse_seconds(p->get_text("count_t"));
    if (bust_on == 1 && timmer_on == 1) return "feeding and cooling down at once";
    if (!count || *count < 1 || *count > 60) return "count_t is \"" + p->get_text("count_t") + "\"";
    if (bust_on == 0 && *count != 60) return "a next feeding of " + p->get_text("count_t") + " s";
    if (timmer_on == 1 && (p->get_int("t_timer_on") != 1 || !p->has("startDateTime")))
        return "a cooldown without its start";
    if (timmer_on == 0 && p->get_int("t_timer_on") == 1) return "a cooldown half ended";
    for (const auto& e : std::filesystem::directory_iterator(data_dir))
        if (e.path().filename().string().find(".damaged") != std::string::npos)
            return "a damaged file appeared: " + e.path().string();
    return "";
}

int campaign(int kills, std::uint64_t seed, const std::string& data_dir) {
    {
        Log log;
        write_sample_save(*open_sqlite_prefs(data_dir + "/nerilune.db", log));
    }
    std::mt19937_64 rng(seed);
    std::int64_t acknowledged = 0;
    Saved last;
    for (int k = 1; k <= kills; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) return 2;
        const std::uint64_t child_seed = rng();
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(fds[0]);
            play(data_dir, child_seed, fds[1]);
        }
        ::close(fds[1]);
        // Anywhere from the start-up to well into play.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<>(5, 600)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        Saved s;
        while (::read(fds[0], &s, sizeof s) == sizeof s) {
            last = s;
            ++acknowledged;
        }
        ::close(fds[0]);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "kill campaign: the game stopped by itself (status %d)\n",
                         status);
            return 1;
        }
        if (const std::string broken = check_store(data_dir, last); !broken.empty()) {
            std::fprintf(stderr, "kill campaign: FAILED after kill %d: %s\n", k, broken.c_str());
            return 1;
        }
    }
    std::printf(
        "kill campaign: %d kills, %lld frames acknowledged, last points %d: the store always "
        "opened, nothing went back, related values always agreed\n",
        kills, static_cast<long long>(acknowledged), last.points);
    return 0;
}

}  // namespace
}  // namespace nl::proofs

int main(int argc, char** argv) {
    int kills = 20;
    std::uint64_t seed = 1;
    std::string data_dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--kills") {
            kills = std::atoi(value.c_str());
        } else if (flag == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (flag == "--data-dir") {
            data_dir = value;
        } else {
            std::fprintf(stderr,
                         "usage: nerilune_kill_campaign [--kills N] [--seed N] [--data-dir DIR]\n");
            return 2;
        }
    }
    const bool temporary = data_dir.empty();
    if (temporary) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nerilune-kills-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return 2;
        data_dir = pattern;
    }
    std::filesystem::create_directories(data_dir);
    const int rc = nl::proofs::campaign(kills, seed, data_dir);
    if (temporary && rc == 0) std::filesystem::remove_all(data_dir);
    return rc;
}
