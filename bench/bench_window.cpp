// The window's cost: "main_s" with eight jellyfish (one of each kind) drawn in a 720 x 1280
// window, against an empty SDL program that only clears and swaps a window of the same size.
// Each side runs as its own process, in alternating rounds in the same run, so that process
// start, first frame and peak memory are measured as a player would meet them. Run it under a
// display (bench.sh uses Xvfb):
//
//   bench_window [frames per round] [rounds]        (defaults: 300, 3)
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
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "state/score.h"

extern char** environ;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kWarmup = 60;

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void report(long long first_frame_ns, double frame_ns, const char* extra = "") {
    std::printf("first_frame %lld\nframe_ns %.0f\npeak_kb %ld\n%s", first_frame_ns, frame_ns,
                peak_kb(), extra);
    std::fflush(stdout);
}

// --- the baseline: clear and swap

int run_empty(int frames) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_window: %s\n", SDL_GetError());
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
        std::fprintf(stderr, "bench_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    long long first = 0;
    auto frame = [&](int i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.02f, 0.04f, 0.1f + 0.001f * static_cast<float>(i % 50), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(w);
    };
    frame(0);
    first = now_ns();
    for (int i = 1; i < kWarmup; ++i)
        frame(i);
    const long long t0 = now_ns();
    for (int i = 0; i < frames; ++i)
        frame(i);
    const double per = static_cast<double>(now_ns() - t0) / frames;
    report(first, per);
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// --- the game: the aquarium with eight jellyfish

int run_game(int frames) {
    auto prefs = nl::make_memory_prefs();
    nl::ManualClock clock{nl::ticks_from_civil(nl::CivilTime{2026, 5, 1, 12, 0, 0})};
    nl::Log log;
    std::unique_ptr<nl::AudioOutput> audio = nl::open_sdl_audio();
    nl::Device device;
    device.clock = &clock;
    device.log = &log;
    device.audio = audio.get();
    device.system_language = [] { return std::string("Japanese"); };
    device.network_reachable = [] { return true; };
    device.open_url = [](const std::string&) {};
    prefs->set_int("st_start01", 1);
    prefs->set_int("tutorial", 100);
    prefs->set_int("score_point", 123456);
    for (int k = 1; k <= 8; ++k)
        prefs->set_int("kurage" + std::to_string(k) + "_1_p", 2);

    auto engine = std::make_unique<nl::Engine>(*prefs, device);
    auto ui = std::make_unique<nl::UiSystem>(*engine);
    engine->set_input_system(ui.get());
    auto world = nl::PhysicsWorld::create(*engine);
    engine->set_physics(world.get());
    nl::DisplayOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    std::string error;
    auto display = nl::open_sdl_display(*engine, *ui, options, error);
    if (!display) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 1;
    }
    engine->set_renderer(display.get());
    nl::register_game_scenes(*engine);
    engine->load_scene_now(engine->first_scene());

    auto frame = [&] {
        display->poll_events();
        clock.advance(nl::kTicksPerSecond / 60);
        engine->frame(1.0 / 60.0);
        display->present();
    };
    frame();
    const long long first = now_ns();
    // Straight into the aquarium: "score" lives on from the first scene.
    engine->load_scene_now("main_s");
    for (int i = 0; i < kWarmup * 3; ++i)
        frame();  // the jellyfish drop in and settle
    int jellies = 0;
    for (nl::Object* o : engine->all_objects())
        if (o->active_in_hierarchy() && o->name().rfind("k_", 0) == 0) ++jellies;
    const long long t0 = now_ns();
    for (int i = 0; i < frames; ++i)
        frame();
    const double per = static_cast<double>(now_ns() - t0) / frames;
    char extra[64];
    std::snprintf(extra, sizeof extra, "jellyfish %d\n", jellies);
    report(first, per, extra);
    if (const char* shot = std::getenv("BENCH_WINDOW_SHOT")) display->save_screenshot(shot);
    engine->shutdown();
    engine->set_renderer(nullptr);
    display.reset();
    engine->set_physics(nullptr);
    world.reset();
    engine.reset();
    nl::score::reset_class_state();
    return 0;
}

// --- the parent: runs both, alternating, and compares

struct Result {
    double start_ms = 0, frame_ms = 0, peak_mb = 0;
    int jellies = -1;
    bool ok = false;
};

Result run_child(const char* self, const char* mode, int frames) {
    Result r;
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipe_fd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipe_fd[0]);
    const std::string n = std::to_string(frames);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(mode),
                    const_cast<char*>(n.c_str()), nullptr};
    pid_t pid = 0;
    const long long started = now_ns();
    const int rc = posix_spawn(&pid, self, &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(pipe_fd[1]);
    if (rc != 0) {
        close(pipe_fd[0]);
        return r;
    }
    std::string out;
    char buf[512];
    for (ssize_t got; (got = read(pipe_fd[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(got));
    close(pipe_fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long first = 0;
    double frame_ns = 0;
    long kb = 0;
    int fields = 0;
    for (std::size_t pos = 0; pos < out.size();) {
        const std::size_t end = out.find('\n', pos);
        const std::string line =
            out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? out.size() : end + 1;
        fields += std::sscanf(line.c_str(), "first_frame %lld", &first);
        fields += std::sscanf(line.c_str(), "frame_ns %lf", &frame_ns);
        fields += std::sscanf(line.c_str(), "peak_kb %ld", &kb);
        std::sscanf(line.c_str(), "jellyfish %d", &r.jellies);
    }
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fields == 3;
    r.start_ms = static_cast<double>(first - started) / 1e6;
    r.frame_ms = frame_ns / 1e6;
    r.peak_mb = static_cast<double>(kb) / 1024.0;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const int frames = std::max(10, std::atoi(argv[3]));
        return std::strcmp(argv[2], "empty") == 0 ? run_empty(frames) : run_game(frames);
    }
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const char* self = "/proc/self/exe";
    char path[4096];
    const ssize_t len = readlink(self, path, sizeof path - 1);
    if (len > 0) {
        path[len] = '\0';
        self = path;
    }

    // Holding a connection to the display for the whole run keeps an X server from resetting
    // (and turning clients away) each time a child closes its window.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_window: no display (%s); run it under xvfb-run\n",
                     SDL_GetError());
        return 1;
    }
    std::vector<double> es, ef, em, gs, gf, gm;
    int jellies = -1;
    for (int r = 0; r < rounds; ++r) {
        const Result e = run_child(self, "empty", frames);
        const Result g = run_child(self, "game", frames);
        if (!e.ok || !g.ok) {
            std::fprintf(stderr, "bench_window: a run failed (is there a display? try xvfb-run)\n");
            return 1;
        }
        es.push_back(e.start_ms);
        ef.push_back(e.frame_ms);
        em.push_back(e.peak_mb);
        gs.push_back(g.start_ms);
        gf.push_back(g.frame_ms);
        gm.push_back(g.peak_mb);
        jellies = g.jellies;
    }
    const char* gl = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    std::printf("window %dx%d, median of %d rounds, %d frames each%s\n", kWidth, kHeight, rounds,
                frames, gl ? " (software GL)" : "");
    std::printf("%-44s %12s %12s %12s\n", "", "frame ms", "start ms", "peak MB");
    std::printf("%-44s %12.2f %12.1f %12.1f\n", "empty SDL window: clear and swap", median(ef),
                median(es), median(em));
    std::printf("%-44s %12.2f %12.1f %12.1f\n", "main_s with 8 jellyfish", median(gf), median(gs),
                median(gm));
    std::printf("ratio frame time game / empty: %.2f\n", median(gf) / median(ef));
    std::printf("ratio start to first frame game / empty: %.2f\n", median(gs) / median(es));
    std::printf("ratio peak resident memory game / empty: %.2f\n", median(gm) / median(em));
    std::printf("at 60 fps the game's frame uses %.0f%% of a frame\n",
                median(gf) / (1000.0 / 60) * 100);
    std::printf("check: %d jellyfish in the tank\n", jellies);
    SDL_Quit();
    return 0;
}
