// What the window benchmarks share: the empty SDL program they are measured against, and the
// child processes each side runs in, so that process start, first frame and peak memory are
// measured as a player would meet them.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace nl::bench {

inline constexpr int kWidth = 720;
inline constexpr int kHeight = 1280;
inline constexpr int kWarmup = 60;

inline long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The processor time this process has used so far, all its threads (the driver's too).
inline long long cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Processor time per frame over the last timed_frames, all threads together.
inline long long& last_cpu_per_frame_ns() {
    static long long ns = 0;
    return ns;
}

// What a child prints for its parent: when its first frame was shown, its mean frame time and
// each frame's, its peak memory, and any further lines of its own.
inline void report(long long first_frame_ns, const std::vector<long long>& frame_ns,
                   const char* extra = "") {
    long long sum = 0;
    for (long long t : frame_ns)
        sum += t;
    const double mean = frame_ns.empty() ? 0.0 : static_cast<double>(sum) / frame_ns.size();
    std::printf("first_frame %lld\nframe_ns %.0f\ncpu_ns %lld\npeak_kb %ld\nframe_times",
                first_frame_ns, mean, last_cpu_per_frame_ns(), peak_kb());
    for (long long t : frame_ns)
        std::printf(" %lld", t);
    std::printf("\n%s", extra);
    std::fflush(stdout);
}

// Runs `frame(i)` `frames` times and returns how long each took.
template <typename Frame>
std::vector<long long> timed_frames(int frames, Frame&& frame) {
    std::vector<long long> times;
    times.reserve(static_cast<std::size_t>(frames));
    const long long cpu0 = cpu_ns();
    for (int i = 0; i < frames; ++i) {
        const long long t0 = now_ns();
        frame(i);
        times.push_back(now_ns() - t0);
    }
    last_cpu_per_frame_ns() = frames > 0 ? (cpu_ns() - cpu0) / frames : 0;
    return times;
}

// The baseline: a window of the same size that only clears and swaps.
inline int run_empty_window(const char* who, int frames) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s\n", who, SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!c) {
        std::fprintf(stderr, "%s: %s\n", who, SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    auto frame = [&](int i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.02f, 0.04f, 0.1f + 0.001f * static_cast<float>(i % 50), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(w);
    };
    frame(0);
    const long long first = now_ns();
    for (int i = 1; i < kWarmup; ++i)
        frame(i);
    report(first, timed_frames(frames, frame));
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// This program's own path, to run itself as a child.
inline std::string self_path() {
    char path[4096];
    const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return "/proc/self/exe";
    path[len] = '\0';
    return path;
}

struct ChildRun {
    bool ok = false;          // started and exited with 0
    long long spawned_ns = 0;  // when it was started (now_ns)
    std::string out;          // what it printed
};

// Runs `self --child MODE FRAMES` and collects its standard output.
inline ChildRun run_child(const std::string& self, const std::string& mode, int frames) {
    ChildRun r;
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipe_fd[0]);
    std::string arg0 = self, arg1 = "--child", arg2 = mode, arg3 = std::to_string(frames);
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), arg3.data(), nullptr};
    pid_t pid = 0;
    r.spawned_ns = now_ns();
    const int rc = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(pipe_fd[1]);
    if (rc != 0) {
        close(pipe_fd[0]);
        return r;
    }
    char buf[512];
    for (ssize_t got; (got = read(pipe_fd[0], buf, sizeof buf)) > 0;)
        r.out.append(buf, static_cast<std::size_t>(got));
    close(pipe_fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// The number after "KEY " on a line of `out`; false when no line has it.
inline bool value_of(const std::string& out, const std::string& key, double& v) {
    const std::string prefix = key + " ";
    for (std::size_t pos = 0; pos < out.size();) {
        const std::size_t end = out.find('\n', pos);
        const std::string line =
            out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? out.size() : end + 1;
        if (line.rfind(prefix, 0) == 0) return std::sscanf(line.c_str() + prefix.size(), "%lf", &v) == 1;
    }
    return false;
}

// The numbers after "KEY" on its line of `out`.
inline std::vector<double> values_of(const std::string& out, const std::string& key) {
    std::vector<double> v;
    const std::string prefix = key + " ";
    std::size_t at = out.rfind(prefix, 0) == 0 ? 0 : out.find("\n" + prefix);
    if (at == std::string::npos) return v;
    if (out[at] == '\n') ++at;
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? end : end - at);
    const char* p = line.c_str() + prefix.size();
    for (char* next = nullptr;; p = next) {
        const double x = std::strtod(p, &next);
        if (next == p) break;
        v.push_back(x);
    }
    return v;
}

// The value below which a fraction `q` of `v` lies (nearest rank); 0 for none.
inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::clamp(q, 0.0, 1.0) * (v.size() - 1) + 0.5);
    return v[i];
}

inline double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

}  // namespace nl::bench
