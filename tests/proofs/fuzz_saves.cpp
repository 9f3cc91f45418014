// libFuzzer target: any stored values into the loader and the main scene, and any script into
// the script driver. The input is a saved game, one "key=value" a line (a value that reads as a
// whole number is stored as one, any other as text), then a line "--", then a script.
// Whatever it holds, nothing may crash, leak or be undefined; the sanitizers tell.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/script.h"
#include "app/script_parser.h"
#include "platform/prefs.h"
#include "proof_game.h"

namespace {

using namespace nl;

// The scripts run whole only while they stay short: the fuzzer looks for faults, not for
// the patience to run a year of frames.
constexpr double kMostSeconds = 5.0;

bool short_enough(const std::vector<Command>& script) {
    double seconds = 0;
    for (const Command& c : script) {
        if (c.op == Op::frames) seconds += static_cast<double>(c.n) / 60.0;
        if (c.op == Op::wait || c.op == Op::wait_scene) seconds += c.x;
        if (c.op == Op::screenshot) return false;
    }
    return script.size() <= 40 && seconds <= kMostSeconds;
}

void load_values(std::string_view text) {
    auto store = make_memory_prefs();
    std::size_t lines = 0;
    while (!text.empty() && lines++ < 400) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        std::int32_t n = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
        if (r.ec == std::errc() && r.ptr == value.data() + value.size())
            store->set_int(key, n);
        else
            store->set_text(key, value);
    }
    proofs::ProofGame g("", 1, store.get());
    g.frames(3);
    g.engine().load_scene_now("main_s");
    g.frames(90);
    g.tap(360, 640);
    g.click("bust");
    g.frames(30);
}

void run_script_text(const std::string& text) {
    std::vector<Command> script;
    try {
        std::istringstream in(text);
        script = read_script(in);
    } catch (const ScriptError&) {
        return;  // a script error is an answer too
    }
    if (!short_enough(script)) return;
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nerilune-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    const std::string path = dir + "/input.script";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ScriptOptions o;
    o.script_path = path;
    o.language = "English";
    std::ostringstream out, err;
    run_script(o, game_hooks(), out, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n--\n");
    load_values(std::string_view(input).substr(0, split));
    if (split != std::string::npos) run_script_text(input.substr(split + 4));
    return 0;
}
