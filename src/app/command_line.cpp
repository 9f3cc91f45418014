/*
 * Turns the program's arguments into one run of the game and an exit status. run_app has
 * parse_command_line fill a CommandLine, then answers a request for help or the version itself,
 * starts play when no script was named, or copies the options into ScriptOptions and runs the
 * script. Parsing only records choices and reports the first error as text; printing and exit
 * codes are left to run_app.
 */
#include <charconv>
#include <iostream>

#include "app/run.h"
#include "app/script.h"

namespace nl {

// The project's version, from CMake.
constexpr const char* kVersion = NERILUNE_VERSION;

// The literal is made a std::string first so that + can append to it. The clock comes from the
// constant, so the help follows when the default changes.
std::string usage_text() {
    return std::string(
               "Usage: nerilune [options]\n"
               "\n"
               "With no --script, opens the game's window and plays.\n"
               "\n"
               "  --script FILE    run the game headless from a script of commands and\n"
               "                   expectations; prints \"N passed, N failed\" and exits 0 when\n"
               "                   nothing failed, 1 when something did, 2 on a script error\n"
               "  --window         with --script: draw every frame in a window (needed for\n"
               "                   the script's screenshot command)\n"
               "  --data-dir DIR   where the store (nerilune.db), the log (nerilune.log) and\n"
               "                   pictures live; created when missing. Default for play:\n"
               "                   $XDG_DATA_HOME/nerilune (~/.local/share/nerilune). A script\n"
               "                   without --data-dir never touches those saves: it runs in a\n"
               "                   fresh temporary folder that is removed when it ends\n"
               "  --cache-dir DIR  where music made once is kept for later runs; created when\n"
               "                   missing. Default: $XDG_CACHE_HOME/nerilune\n"
               "                   (~/.cache/nerilune)\n"
               "  --language NAME  the system language the game is told, by its English name\n"
               "                   (Japanese, English, French, ...); default: from the locale\n"
               "  --seed N         seed of the random generator; default for scripts: 1, so\n"
               "                   runs repeat; for play: a new one each run\n"
               "  --ads MODE       the simulated ad networks: simulated (they fill; the\n"
               "                   default), off (no ad network) or failing (every load fails)\n"
               "  --network on|off what the game is told about the network; default: the\n"
               "                   system's answer (an interface with a default route)\n"
               "  --fullscreen     open the window full screen\n"
               "  --verbose        write the debug log to standard error too\n"
               "  --help           show this text\n"
               "  --version        show the game's version\n"
               "\n"
               "A script's wall clock starts at ") +
           kScriptDefaultClock + " unless it sets one with `clock`.\n";
}

// Reads left to right and stops at the first bad argument, with the reason in error. Options read
// before it are already stored in out, so out is only meant for use after true. When a flag is
// repeated, the last value wins.
bool parse_command_line(const std::vector<std::string>& args, CommandLine& out,
                        std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inline_value;
        // Splits at the first "=" only: "--data-dir=/a=b" becomes the flag "--data-dir" and the
        // value "/a=b". Arguments without the leading "--" are left whole.
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            inline_value = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Must name each flag whose branch below reads value. One left out would see an empty
        // value, and the argument after it would be read as a flag of its own.
        const bool takes_value =
            flag == "--script" || flag == "--data-dir" || flag == "--cache-dir" ||
            flag == "--language" || flag == "--seed" ||
            flag == "--ads" || flag == "--network";
        if (inline_value && !takes_value) {
            error = flag + " takes no value";
            return false;
        }
        std::string value;
        if (takes_value) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                // Moves the loop past the value, so it is not read again as a flag. It is taken as
                // it stands, even when it begins with "--".
                value = args[++i];
            } else {
                error = flag + " needs a value";
                return false;
            }
            // Catches "--script=" as well as an empty argument. An empty script would otherwise
            // mean play to run_app.
            if (value.empty()) {
                error = flag + " needs a non-empty value";
                return false;
            }
        }
        if (flag == "--script") {
            out.script = value;
        } else if (flag == "--data-dir") {
            out.data_dir = value;
        } else if (flag == "--cache-dir") {
            out.cache_dir = value;
        } else if (flag == "--language") {
            out.language = value;
        } else if (flag == "--seed") {
            std::uint64_t n = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
            // Both tests are needed: "12x" converts without an error but stops at the x, while a
            // number too big for 64 bits sets ec. A minus sign is refused too, since n is
            // unsigned.
            if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
                error = "--seed needs a whole number, not \"" + value + "\"";
                return false;
            }
            out.seed = n;
        } else if (flag == "--ads") {
            out.ads = ads::parse_simulated_mode(value);
            if (!out.ads) {
                error = "--ads needs simulated, off or failing, not \"" + value + "\"";
                return false;
            }
        } else if (flag == "--network") {
            if (value != "on" && value != "off") {
                error = "--network needs on or off, not \"" + value + "\"";
                return false;
            }
            out.network = value == "on";
        } else if (flag == "--window") {
            out.window = true;
        } else if (flag == "--verbose") {
            out.verbose = true;
        } else if (flag == "--fullscreen") {
            out.fullscreen = true;
        } else if (flag == "--help" || flag == "-h") {
            out.help = true;
        } else if (flag == "--version") {
            out.version = true;
        } else {
            error = "unknown argument \"" + args[i] + "\"";
            return false;
        }
    }
    return true;
}

// Returns the exit status: 2 for a bad command line, 0 after help or version, otherwise what the
// play or script run returns. The whole line is parsed first, so a bad argument is reported even
// beside --help.
int run_app(int argc, char** argv, const GameHooks& hooks) {
    // Skips the program's name. With argc 0 there is none to skip, and starting at argv + 1 would
    // put the start of the range past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine cl;
    std::string error;
    if (!parse_command_line(args, cl, error)) {
        std::cerr << "nerilune: " << error << "\nTry 'nerilune --help'.\n";
        return 2;
    }
    if (cl.help) {
        std::cout << usage_text();
        return 0;
    }
    if (cl.version) {
        std::cout << "nerilune " << kVersion << "\n";
        return 0;
    }
    // Play gets the whole CommandLine, while a script gets only the fields copied below.
    if (cl.script.empty()) return run_play(cl, hooks);

    ScriptOptions so;
    so.script_path = cl.script;
    so.data_dir = cl.data_dir;
    so.language = cl.language;
    so.seed = cl.seed;
    so.ads = cl.ads;
    so.network = cl.network;
    so.window = cl.window;
    so.fullscreen = cl.fullscreen;
    so.verbose = cl.verbose;
    return run_script(so, hooks, std::cout, std::cerr);
}

}  // namespace nl
