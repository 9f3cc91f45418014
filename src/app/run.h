// The command line and the two ways to run: play in a window, or a script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/ads/simulated_ads.h"

namespace nl {

struct CommandLine {
    std::string script;
    std::string data_dir;
    std::string cache_dir;  // empty: default_cache_dir()
    std::string language;
    std::optional<std::uint64_t> seed;
    std::optional<ads::SimulatedMode> ads;
    std::optional<bool> network;  // none: ask the system
    bool window = false;
    bool verbose = false;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
};

// `args` without the program name. False with a message when an argument is not understood.
bool parse_command_line(const std::vector<std::string>& args, CommandLine& out, std::string& error);
std::string usage_text();

// main() in full: 0 on success, 1 when play cannot run or a script expectation failed, 2 for a
// bad command line or a script error.
int run_app(int argc, char** argv, const GameHooks& hooks);
int run_play(const CommandLine& cl, const GameHooks& hooks);

// Play's browser: xdg-open started directly, no shell.
void open_url_outside(const std::string& url, Log& log);

}  // namespace nl
