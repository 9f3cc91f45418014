/*
 * Runs the game for a player in real time. run_play settles the data folder, its lock and the log,
 * gathers the clock, language, network and ads into an AppSetup, then opens the window and loops
 * until the engine quits or polling fails. The device's open_url leads back to open_url_outside,
 * which hands the address to a child process. The app uses the log and the clock by address, so
 * both are declared before it and outlive it.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <random>
#include <thread>

#include "app/run.h"
#include "platform/headless/headless.h"

extern char** environ;

namespace nl {

namespace {

// Only "scheme:rest" with no spaces or control characters goes to xdg-open, and never
// something that could pass for one of its options.
bool looks_like_address(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        // The first character must be a letter, which keeps out a leading '-'. So "x-app:1"
        // passes, while "-a:1" and "1a:b" do not.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    // The cast keeps UTF-8 bytes from 0x80 up out of the refused range; as a signed char they
    // would be negative and count as control characters.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

}  // namespace

void open_url_outside(const std::string& url, Log& log) {
    log.write(open_url_log_line(url));
    if (!looks_like_address(url)) {
        log.write("Not opened, not an address: " + url);
        return;
    }
    std::string program = "xdg-open";
    // The argument list wants writable characters, so it points at local copies, which live until
    // the spawn call has returned.
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so the message comes from rc and not from
        // errno.
        log.write(std::string("xdg-open could not be started: ") + std::strerror(rc));
        return;
    }
    // Reaped on the side so the game never waits for the browser.
    std::thread([pid] {
        // Until waitpid collects it, a finished child stays behind as a zombie. A signal can cut
        // the wait short with EINTR, so it is tried again.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

int run_play(const CommandLine& cl, const GameHooks& hooks) {
    const std::string data_dir = cl.data_dir.empty() ? default_data_dir() : cl.data_dir;
    if (data_dir.empty() || !make_dirs(data_dir)) {
        std::cerr << "nerilune: cannot create the data folder \"" << data_dir << "\"\n";
        return 1;
    }
    FolderLock lock;
    std::string why;
    // Taken before the log is opened, so a second run on the same folder stops without touching
    // the first one's log.
    if (!lock.take(data_dir, why)) {
        std::cerr << "nerilune: " << why << "\n";
        return 1;
    }
    Log log;
    log.set_echo_to_stderr(cl.verbose);
    // Play goes on without a log file; only the folder, the lock and the window are worth giving
    // up for.
    if (!log.open_file(data_path(data_dir, kLogFileName)))
        std::cerr << "nerilune: cannot write the log in " << data_dir << "\n";
    SystemClock clock;

    AppSetup setup;
    setup.device.clock = &clock;
    setup.device.log = &log;
    setup.device.data_dir = data_dir;
    const std::string language = cl.language;
    setup.device.system_language = [language] {
        return language.empty() ? system_language_from_environment() : language;
    };
    if (cl.network) {
        const bool on = *cl.network;
        setup.device.network_reachable = [on] { return on; };
    } else {
        setup.device.network_reachable = network_reachable_now;
    }
    if (cl.ads) setup.ads.mode = *cl.ads;
    setup.device.open_url = [&log](const std::string& url) { open_url_outside(url, log); };
    // One 32-bit random value fills the upper half and the clock is mixed in by XOR, so the start
    // time still varies the seed if the random device repeats itself.
    setup.seed = cl.seed ? *cl.seed
                         : (std::uint64_t{std::random_device{}()} << 32) ^
                               static_cast<std::uint64_t>(clock.now());

#ifdef NERILUNE_HAVE_WINDOW
    const std::string cache_dir = cl.cache_dir.empty() ? default_cache_dir() : cl.cache_dir;
    setup.make_audio = [&log, cache_dir]() {
        return open_sdl_audio([&log](const std::string& note) { log.write(note); }, cache_dir);
    };
#endif
    AppContext app(setup, hooks);
    DisplayOptions options;
    options.fullscreen = cl.fullscreen;
#ifdef NERILUNE_HAVE_WINDOW
    options.cache_dir = cache_dir;
#endif
    std::string error;
    if (!app.open_window(options, error)) {
        std::cerr << "nerilune: cannot open a window: " << error
                  << "\nTo run the game without a window, use --script FILE (see --help).\n";
        return 1;
    }
    app.start();

    using Steady = std::chrono::steady_clock;
    Engine& engine = app.engine();
    Display& display = *app.display();
    auto last = Steady::now();
    // No frame has been timed yet, so the first step assumes a sixtieth of a second.
    double dt = 1.0 / 60.0;
    while (!engine.quitting()) {
        const auto frame_start = Steady::now();
        if (!display.poll_events()) break;
        engine.frame(dt);
        display.present();  // waits for vsync when the driver gives it
        // Without vsync (or on a fast display) hold the target rate.
        const int fps = engine.target_framerate();
        // The wait counts from the start of the pass: at 60 frames a second it ends 16.7 ms after
        // frame_start, and at once if vsync already took that long. A target of 0 or less sets no
        // cap.
        if (fps > 0)
            std::this_thread::sleep_until(frame_start + std::chrono::duration<double>(1.0 / fps));
        // Read after the wait, so dt covers the whole pass. A stall of 2 s still advances the game
        // by 0.1 s.
        const auto now = Steady::now();
        // A long stall (a dragged window, a breakpoint) must not become one giant step.
        dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    app.quit();
    return 0;
}

}  // namespace nl
