// Latency of the preference store against the floor the disk sets: a 16-byte overwrite plus
// fdatasync in the same folder, measured in the same run in alternating rounds so drift in the
// disk's speed hits both alike. A frame's writes reach the disk at its commit: one write and
// its commit (an income tick), and the three related writes of a feeding's end with theirs.
//
//   bench_store [writes] [folder]     (defaults: 2000, a new folder under the current one)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Summary {
    double median, p99, mean;
};

Summary summarize(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v)
        sum += x;
    const auto at = [&](double q) {
        return v[std::min(v.size() - 1,
                          static_cast<std::size_t>(q * static_cast<double>(v.size())))];
    };
    return {at(0.5), at(0.99), sum / static_cast<double>(v.size())};
}

void row(const char* name, const Summary& s) {
    std::printf("%-26s %10.1f %10.1f %10.1f\n", name, s.median, s.p99, s.mean);
}

}  // namespace

int main(int argc, char** argv) {
    const int writes = argc > 1 ? std::max(20, std::atoi(argv[1])) : 2000;
    std::string dir;
    bool made_dir = false;
    if (argc > 2) {
        dir = argv[2];
    } else {
        char tmpl[] = "./bench_store_XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = tmpl;
        made_dir = true;
    }

    nl::Log log;
    auto prefs = nl::open_sqlite_prefs(dir + "/bench.db", log);
    const int fd =
        ::open((dir + "/raw.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("open");
        return 1;
    }
    char payload[16] = "0123456789abcde";

    auto raw_write = [&](int i) {
        payload[0] = static_cast<char>('a' + i % 26);
        const auto t0 = Clock::now();
        if (::pwrite(fd, payload, sizeof payload, 0) != sizeof payload || ::fdatasync(fd) != 0) {
            std::perror("raw write");
            std::exit(1);
        }
        return micros(Clock::now() - t0);
    };
    // What the game does: a number, then a time as text, each under its own key, each frame
    // committed.
    nl::Ticks now = nl::SystemClock().now();
    auto store_write = [&](int i) {
        const auto t0 = Clock::now();
        if (i % 2 == 0) {
            prefs->set_int("score_point", i);
        } else {
            prefs->set_text("startDateTime", nl::ticks_to_text(now += 10'000'000));
        }
        prefs->commit();
        return micros(Clock::now() - t0);
    };
    auto feeding_end = [&](int i) {
        const auto t0 = Clock::now();
        prefs->set_int("timmer_on", i % 2);
        prefs->set_int("bust_on", 1 - i % 2);
        prefs->set_text("count_t", i % 2 ? "60" : "59");
        prefs->commit();
        return micros(Clock::now() - t0);
    };

    for (int i = 0; i < 50; ++i) {  // warm-up: file creation, page cache, statement caches
        raw_write(i);
        store_write(i);
    }

    std::vector<double> raw, store, store_int, store_text, frames3;
    constexpr int kRound = 100;
    for (int done = 0; done < writes; done += kRound) {
        const int n = std::min(kRound, writes - done);
        for (int i = 0; i < n; ++i)
            raw.push_back(raw_write(done + i));
        for (int i = 0; i < n; ++i) {
            const double us = store_write(done + i);
            store.push_back(us);
            ((done + i) % 2 == 0 ? store_int : store_text).push_back(us);
        }
        for (int i = 0; i < n / 2; ++i)
            frames3.push_back(feeding_end(done + i));
    }
    ::close(fd);

    const Summary r = summarize(raw), s = summarize(store);
    std::printf("store write latency, %d writes each (alternating int and text), folder %s\n",
                writes, dir.c_str());
    std::printf("%-26s %10s %10s %10s\n", "", "median us", "p99 us", "mean us");
    row("raw 16 B write+fdatasync", r);
    row("store write (all)", s);
    row("  store set_int", summarize(store_int));
    row("  store set_text", summarize(store_text));
    const Summary f = summarize(frames3);
    row("3 related writes, 1 commit", f);
    std::printf("%-26s %10.2f %10.2f %10.2f\n", "ratio store/raw", s.median / r.median,
                s.p99 / r.p99, s.mean / r.mean);
    std::printf("%-26s %10.2f %10.2f %10.2f\n", "ratio 3 writes/raw", f.median / r.median,
                f.p99 / r.p99, f.mean / r.mean);
    for (const std::string& line : log.lines())
        std::printf("log: %s\n", line.c_str());

    prefs.reset();
    if (made_dir) std::filesystem::remove_all(dir);
    return log.lines().empty() ? 0 : 1;
}
