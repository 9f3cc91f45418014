// Reading a driver script: each line becomes one command, checked for its form before anything
// runs, so that a malformed line stops the run with its line number and nothing half-done.
// The language itself is written down in docs/CONVENTIONS.md.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/device.h"

namespace nl {

// A malformed line (line > 0) or a script that cannot be read (line 0).
struct ScriptError {
    int line;
    std::string source;
    std::string message;
};

// An expected value as written: `absent`, true/false, "text", A..B, or a number.
struct Expected {
    enum class Kind { number, range, text, boolean, absent } kind = Kind::number;
    std::string raw;
    double number = 0.0;
    bool is_integer = false;
    std::int64_t integer = 0;
    double lo = 0.0, hi = 0.0;
    bool range_of_integers = false;
    std::string text;
    bool flag = false;
};

enum class Op {
    // Set-up before `start`.
    language,
    clock_set,
    seed,
    pref_int,
    pref_text,
    network,
    ads,
    // Running the app.
    start,
    restart,
    pause,
    resume,
    frames,
    wait,
    wait_scene,
    clock_jump,
    // Input.
    click,
    tap,
    press,
    release,
    type,
    // Expectations.
    expect_pref,
    expect_field,
    expect_text,
    expect_shown,
    expect_hidden,
    expect_absent,
    expect_scene,
    expect_objects,
    expect_volume,
    expect_music,
    expect_sound,
    expect_log,
    // Output.
    dump,
    screenshot,
};

bool is_expectation(Op op);

struct Command {
    int line = 0;
    std::string source;  // the line without its comment, for messages
    Op op = Op::start;
    std::string name;  // key, object, scene, prefix, file, language, dump subject
    std::string text;
    std::int64_t n = 0;
    double x = 0.0, y = 0.0;
    Ticks ticks = 0;
    bool flag = false;
    Expected expected;
};

// Every command of the script, in order; throws ScriptError at the first malformed line.
std::vector<Command> read_script(std::istream& in);
std::vector<Command> read_script_file(const std::string& path);

}  // namespace nl
