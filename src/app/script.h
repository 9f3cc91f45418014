// The script driver: runs the game headless (or in a window) from a script of commands, checks
// expectations and reports `N passed, N failed`. Exit codes: 0 all passed, 1 some failed,
// 2 a malformed line, an unknown object or another error that stops the run at once.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/app.h"
#include "platform/ads/simulated_ads.h"

namespace nl {

struct ScriptOptions {
    std::string script_path;
    std::string data_dir;  // empty: a fresh temporary folder, removed when the run ends
    std::string language;  // empty: from the environment; the script's `language` wins
    std::optional<std::uint64_t> seed;  // default 1, so that runs repeat
    std::optional<ads::SimulatedMode> ads;  // the script's `ads` wins
    std::optional<bool> network;            // default on; the script's `network` wins
    bool window = false;
    bool fullscreen = false;
    bool verbose = false;
    DisplayOpener open_display;  // with `window`; empty: the SDL window
};

// The wall clock of a script that sets none, so that runs repeat.
inline constexpr const char* kScriptDefaultClock = "2025-01-01T12:00:00";

// Failed expectations and dumps go to `out`, errors to `err`.
int run_script(const ScriptOptions& options, const GameHooks& hooks, std::ostream& out,
               std::ostream& err);

}  // namespace nl
