/*
 * Turns the text of a driver script into a list of commands without running any of them. Each line
 * is split into tokens, its first word picks a row in a table, and that row checks the arguments
 * and fills one Command. Lines that begin with `expect` go on to a second table of the same shape.
 * The checks throw plain strings, which the line reader turns into a ScriptError with line number
 * and source, so a caller gets the whole list or the first error.
 */
#include "app/script_parser.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>

#include "platform/ads/simulated_ads.h"

namespace nl {

namespace {

// ---------------------------------------------------------------------------------------------
// Words.

struct Token {
    std::string text;
    // Kept because quotes change the meaning: `"5"` is a text and `5` a number, and `""` counts as
    // an argument although its text is empty.
    bool quoted = false;
};

// Takes the whole string or nothing: `12x` and `1.0` fail because characters are left over, and a
// value beyond 64 bits fails through the error code. from_chars does not accept a leading plus, so
// it is removed first.
bool parse_int(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Same contract as parse_int, but with decimals and exponents, so `1e3` gives 1000. The isfinite
// test is needed because from_chars also reads `inf` and `nan`, and a nan would pass later checks
// such as `v < 0`.
bool parse_number(std::string_view s, double& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Splits a line into words and quoted texts; `#` outside quotes ends the line. `source` gets the
// line without its comment. Returns an error message, or empty.
std::string tokenize(const std::string& line, std::vector<Token>& tokens, std::string& source) {
    std::size_t i = 0;
    std::size_t end_of_code = line.size();
    // The carriage return counts as a space because getline can leave one at the end of a line
    // from a file with Windows line endings.
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (is_space(line[i])) {
            ++i;
            continue;
        }
        // A `#` inside quotes never gets here, as the quoted loop consumes it. One that touches a
        // word ends that word and is met on the next pass, so `start#x` reads as `start`.
        if (line[i] == '#') {
            end_of_code = i;
            break;
        }
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        return "unknown escape in a quoted text (only \\\" and \\\\)";
                    t.text += line[i++];
                } else {
                    t.text += c;
                }
            }
            if (!closed) return "a quoted text is not closed";
            // `"a"b` is refused rather than read as two tokens; a space, a comment or the end of
            // the line may follow the closing quote.
            if (i < line.size() && !is_space(line[i]) && line[i] != '#')
                return "a quoted text runs into other characters";
        } else {
            while (i < line.size() && !is_space(line[i]) && line[i] != '#') {
                if (line[i] == '"') return "a quote inside a word";
                t.text += line[i++];
            }
        }
        tokens.push_back(std::move(t));
    }
    // For `type "a b" # hi` the `#` is at index 11, the end moves back to 10, and the source
    // becomes `type "a b"`. The error returns above leave `source` untouched.
    std::size_t a = 0, b = end_of_code;
    while (a < b && is_space(line[a]))
        ++a;
    while (b > a && is_space(line[b - 1]))
        --b;
    source = line.substr(a, b - a);
    return {};
}

// The value forms: `absent`, true/false, "text", A..B, or a number.
std::optional<Expected> parse_expected(const Token& t) {
    Expected e;
    e.raw = t.text;
    // Quotes are tested first, so `"absent"`, `"true"` and `"1..5"` stay texts.
    if (t.quoted) {
        e.kind = Expected::Kind::text;
        e.text = t.text;
        return e;
    }
    if (t.text == "absent") {
        e.kind = Expected::Kind::absent;
        return e;
    }
    if (t.text == "true" || t.text == "false") {
        e.kind = Expected::Kind::boolean;
        e.flag = t.text == "true";
        return e;
    }
    // `0.5..2` splits at the first two dots in a row into 0.5 and 2. Equal ends are allowed, while
    // reversed ends such as `5..1` and a missing end such as `3..` are refused.
    if (const auto dots = t.text.find(".."); dots != std::string::npos) {
        const std::string a = t.text.substr(0, dots), b = t.text.substr(dots + 2);
        std::int64_t ia = 0, ib = 0;
        if (!parse_number(a, e.lo) || !parse_number(b, e.hi) || e.lo > e.hi) return std::nullopt;
        e.kind = Expected::Kind::range;
        // Goes by the spelling of both ends: `1..5` qualifies, `1..2.5` and `1.0..5` do not.
        e.range_of_integers = parse_int(a, ia) && parse_int(b, ib);
        return e;
    }
    if (!parse_number(t.text, e.number)) return std::nullopt;
    e.kind = Expected::Kind::number;
    // The exact 64-bit value is kept beside the double, which cannot hold each integer above 2^53.
    // `5.0` does not count as an integer.
    e.is_integer = parse_int(t.text, e.integer);
    return e;
}

// ---------------------------------------------------------------------------------------------
// Commands: one row per command word, each reading its own arguments.

// The longest `wait`, `frames` or `wait-scene` a script may ask for, in seconds.
constexpr std::int64_t kLongestRun = 366LL * 24 * 3600;
// The longest jump of the clock: as far as from the first instant a clock shows to the last.
constexpr double kLongestJump = static_cast<double>(kLastTick / kTicksPerSecond);

// The words after the command word, with the checks every row needs; a failed check throws the
// message that the run reports with the line.
struct Args {
    std::span<const Token> w;  // w[0] is the command word

    std::size_t count() const { return w.size() - 1; }
    // There is no bounds check, so a row calls need() or tests count() before it reads an
    // argument.
    const Token& operator[](std::size_t i) const { return w[i]; }
    // Requires exactly n arguments. The message is a std::string because that is the type
    // read_script catches; a bare literal would be thrown as `const char*` and get past the
    // handler, hence the std::string(...) wrappers in other throws.
    void need(std::size_t n, const std::string& form) const {
        if (count() != n) throw "expected: " + form;
    }
    // A quoted number is refused, so `wait "5"` is an error although its text would parse.
    static double number(const Token& t, const char* what) {
        double v = 0.0;
        if (t.quoted || !parse_number(t.text, v)) throw std::string(what) + " must be a number";
        return v;
    }
    static std::int64_t whole(const Token& t, const char* what) {
        std::int64_t v = 0;
        if (t.quoted || !parse_int(t.text, v)) throw std::string(what) + " must be a whole number";
        return v;
    }
    static double not_negative(double v, const char* what) {
        if (v < 0) throw std::string(what) + " must not be negative";
        return v;
    }
    // A stretch of play that can be run: frames are counted in 64 bits and a script ends.
    static double run_time(double v, const char* what) {
        // Accepts 0 up to and including 31622400 seconds, which is 366 days of 86400.
        not_negative(v, what);
        if (v > kLongestRun)
            throw std::string(what) + " must be at most " + std::to_string(kLongestRun) +
                " (a year)";
        return v;
    }
    static Expected value(const Token& t, const std::string& form) {
        auto e = parse_expected(t);
        if (!e) throw "not a value; expected: " + form;
        return *e;
    }
};

// The reader is a plain function pointer, so the lambdas in the tables cannot capture anything;
// what they need comes through Args and Command.
struct CommandRow {
    std::string_view word;
    void (*read)(const Args& a, Command& c);
};

// Fills only the coordinates; the calling row must set the op, which would otherwise stay at its
// default, Op::start.
void read_point(const Args& a, Command& c, const std::string& form) {
    a.need(2, form);
    c.x = Args::number(a[1], "X");
    c.y = Args::number(a[2], "Y");
}

void read_no_args(const Args& a, Command& c, Op op) {
    a.need(0, std::string(a[0].text));
    c.op = op;
}

// Declared early because the command table points to it, while its body needs the expectation
// table further down.
void read_expect(const Args& a, Command& c);

// parse_command searches these rows by word. A row sets the op and the fields that op uses; the
// remaining fields of Command keep their defaults.
const CommandRow kCommands[] = {
    {"language",
     [](const Args& a, Command& c) {
         a.need(1, "language NAME");
         c.op = Op::language;
         c.name = a[1].text;
     }},
    {"clock",
     [](const Args& a, Command& c) {
         a.need(1, "clock YYYY-MM-DDTHH:MM:SS[.fff] or clock +SECONDS / -SECONDS");
         const std::string& v = a[1].text;
         // The sign decides the form: `clock +90` becomes a jump of 90 seconds and `clock -30` one
         // of -30, while anything without a sign is read as a date and time.
         if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
             c.op = Op::clock_jump;
             c.x = Args::number(a[1], "the jump");
             if (std::abs(c.x) > kLongestJump)
                 throw std::string("the jump is longer than any clock can go");
             return;
         }
         const auto t = parse_iso_local(v);
         if (!t) throw std::string("not a time of the form YYYY-MM-DDTHH:MM:SS[.fff]");
         c.op = Op::clock_set;
         c.ticks = *t;
     }},
    {"seed",
     [](const Args& a, Command& c) {
         a.need(1, "seed N");
         c.op = Op::seed;
         c.n = Args::whole(a[1], "the seed");
         if (c.n < 0) throw std::string("the seed must not be negative");
     }},
    {"pref-int",
     [](const Args& a, Command& c) {
         a.need(2, "pref-int KEY N");
         c.op = Op::pref_int;
         c.name = a[1].text;
         c.n = Args::whole(a[2], "the value");
         // The value is read in 64 bits first, so 2147483648 gets this message, while 2147483647
         // passes.
         if (c.n < INT32_MIN || c.n > INT32_MAX)
             throw std::string("the value does not fit a 32-bit whole number");
     }},
    {"pref-text",
     [](const Args& a, Command& c) {
         a.need(2, "pref-text KEY \"TEXT\"");
         c.op = Op::pref_text;
         c.name = a[1].text;
         // Quotes are not required here: `pref-text KEY 5` yields the text `5`, whereas pref-int
         // would yield a number.
         c.text = a[2].text;
     }},
    {"network",
     [](const Args& a, Command& c) {
         a.need(1, "network on|off");
         if (a[1].text != "on" && a[1].text != "off")
             throw std::string("expected: network on|off");
         c.op = Op::network;
         c.flag = a[1].text == "on";
     }},
    {"ads",
     [](const Args& a, Command& c) {
         a.need(1, "ads simulated|off|failing");
         const auto mode = ads::parse_simulated_mode(a[1].text);
         if (!mode) throw std::string("expected: ads simulated|off|failing");
         c.op = Op::ads;
         c.n = static_cast<std::int64_t>(*mode);
     }},
    {"start", [](const Args& a, Command& c) { read_no_args(a, c, Op::start); }},
    {"restart", [](const Args& a, Command& c) { read_no_args(a, c, Op::restart); }},
    {"pause", [](const Args& a, Command& c) { read_no_args(a, c, Op::pause); }},
    {"resume", [](const Args& a, Command& c) { read_no_args(a, c, Op::resume); }},
    {"frames",
     [](const Args& a, Command& c) {
         a.need(1, "frames N");
         c.op = Op::frames;
         c.n = Args::whole(a[1], "N");
         if (c.n < 0) throw std::string("N must not be negative");
         if (c.n > kLongestRun * 60)
             throw "N must be at most " + std::to_string(kLongestRun * 60) + " (a year)";
     }},
    {"wait",
     [](const Args& a, Command& c) {
         a.need(1, "wait SECONDS");
         c.op = Op::wait;
         c.x = Args::run_time(Args::number(a[1], "SECONDS"), "SECONDS");
     }},
    {"wait-scene",
     [](const Args& a, Command& c) {
         if (a.count() != 1 && a.count() != 2)
             throw std::string("expected: wait-scene NAME [SECONDS]");
         c.op = Op::wait_scene;
         c.name = a[1].text;
         c.x = a.count() == 2 ? Args::number(a[2], "SECONDS") : 10.0;
         Args::run_time(c.x, "SECONDS");
     }},
    {"click",
     [](const Args& a, Command& c) {
         a.need(1, "click NAME");
         c.op = Op::click;
         c.name = a[1].text;
     }},
    {"tap",
     [](const Args& a, Command& c) {
         read_point(a, c, "tap X Y");
         c.op = Op::tap;
     }},
    {"press",
     [](const Args& a, Command& c) {
         read_point(a, c, "press X Y");
         c.op = Op::press;
     }},
    {"release",
     [](const Args& a, Command& c) {
         read_point(a, c, "release X Y");
         c.op = Op::release;
     }},
    {"type",
     [](const Args& a, Command& c) {
         a.need(1, "type \"TEXT\"");
         c.op = Op::type;
         c.text = a[1].text;
     }},
    {"dump",
     [](const Args& a, Command& c) {
         constexpr const char* kForms = "dump prefs|fields|objects|positions PREFIX";
         // At least one argument must exist before a[1] is read; the exact count is checked later,
         // as only `positions` takes a prefix.
         if (a.count() < 1) throw std::string("expected: ") + kForms;
         c.op = Op::dump;
         c.name = a[1].text;
         if (c.name == "positions") {
             a.need(2, "dump positions PREFIX");
             c.text = a[2].text;
         } else if (c.name == "prefs" || c.name == "fields" || c.name == "objects") {
             a.need(1, kForms);
         } else {
             throw std::string("expected: ") + kForms;
         }
     }},
    {"screenshot",
     [](const Args& a, Command& c) {
         a.need(1, "screenshot FILE");
         c.op = Op::screenshot;
         c.name = a[1].text;
         if (c.name.empty()) throw std::string("FILE must not be empty");
     }},
    {"expect", read_expect},
};

// ---------------------------------------------------------------------------------------------
// Expectations: `expect WHAT ...`, one row per WHAT. The Args here start at WHAT.

const CommandRow kExpectations[] = {
    {"pref",
     [](const Args& a, Command& c) {
         const std::string form = "expect pref KEY N|A..B|\"TEXT\"|absent";
         a.need(2, form);
         c.op = Op::expect_pref;
         c.name = a[1].text;
         c.expected = Args::value(a[2], form);
         const Expected& e = c.expected;
         // `1.0` is refused although it equals 1, because is_integer goes by the spelling. Texts,
         // whole numbers, ranges with whole ends and `absent` pass.
         if (e.kind == Expected::Kind::boolean ||
             (e.kind == Expected::Kind::number && !e.is_integer) ||
             (e.kind == Expected::Kind::range && !e.range_of_integers))
             throw "a pref holds whole numbers and texts; expected: " + form;
     }},
    {"field",
     [](const Args& a, Command& c) {
         const std::string form = "expect field NAME VALUE|A..B|\"TEXT\"|true|false";
         a.need(2, form);
         c.op = Op::expect_field;
         c.name = a[1].text;
         c.expected = Args::value(a[2], form);
         if (c.expected.kind == Expected::Kind::absent)
             throw "a field is never absent; expected: " + form;
     }},
    {"text",
     [](const Args& a, Command& c) {
         a.need(2, "expect text OBJECT \"TEXT\"");
         c.op = Op::expect_text;
         c.name = a[1].text;
         c.text = a[2].text;
     }},
    {"shown",
     [](const Args& a, Command& c) {
         a.need(1, "expect shown|hidden|absent OBJECT");
         c.op = Op::expect_shown;
         c.name = a[1].text;
     }},
    {"hidden",
     [](const Args& a, Command& c) {
         a.need(1, "expect shown|hidden|absent OBJECT");
         c.op = Op::expect_hidden;
         c.name = a[1].text;
     }},
    {"absent",
     [](const Args& a, Command& c) {
         a.need(1, "expect shown|hidden|absent OBJECT");
         c.op = Op::expect_absent;
         c.name = a[1].text;
     }},
    {"scene",
     [](const Args& a, Command& c) {
         a.need(1, "expect scene NAME");
         c.op = Op::expect_scene;
         c.name = a[1].text;
     }},
    {"objects",
     [](const Args& a, Command& c) {
         a.need(2, "expect objects PREFIX N");
         c.op = Op::expect_objects;
         c.name = a[1].text;
         c.n = Args::whole(a[2], "N");
     }},
    {"volume",
     [](const Args& a, Command& c) {
         const std::string form = "expect volume V|A..B";
         a.need(1, form);
         c.op = Op::expect_volume;
         c.expected = Args::value(a[1], form);
         if (c.expected.kind != Expected::Kind::number &&
             c.expected.kind != Expected::Kind::range)
             throw "expected: " + form;
     }},
    {"music",
     [](const Args& a, Command& c) {
         a.need(1, "expect music NAME|none");
         c.op = Op::expect_music;
         // The quotes tell the two apart: bare `none` is the keyword, `"none"` an ordinary name.
         c.name = a[1].text == "none" && !a[1].quoted ? "" : a[1].text;
     }},
    {"sound",
     [](const Args& a, Command& c) {
         a.need(1, "expect sound NAME|none");
         c.op = Op::expect_sound;
         c.name = a[1].text == "none" && !a[1].quoted ? "" : a[1].text;
     }},
    {"log",
     [](const Args& a, Command& c) {
         a.need(1, "expect log \"LINE\"");
         c.op = Op::expect_log;
         c.text = a[1].text;
     }},
};

// Takes the array by reference so that its length is deduced and the list in the message follows
// the table: `pref, field, text` and so on.
template <std::size_t N>
std::string words_of(const CommandRow (&rows)[N]) {
    std::string out;
    for (const CommandRow& r : rows)
        out += (out.empty() ? "" : ", ") + std::string(r.word);
    return out;
}

// The first test guarantees that the shifted view has a first word. With `expect pref KEY 5`,
// `what[0]` is `pref` and its count() is 2, so expectation rows index their arguments just as
// command rows do.
void read_expect(const Args& a, Command& c) {
    if (a.count() < 1) throw std::string("expect what?");
    const Args what{a.w.subspan(1)};
    for (const CommandRow& r : kExpectations)
        if (r.word == what[0].text) return r.read(what, c);
    throw "unknown expectation \"" + what[0].text + "\" (" + words_of(kExpectations) + ")";
}

// Reads one command from its words; throws a message for anything malformed.
Command parse_command(const std::vector<Token>& w) {
    // Needs at least one token, which read_script ensures by skipping lines that have none.
    if (w[0].quoted) throw std::string("a line must start with a command word");
    Command c;
    for (const CommandRow& r : kCommands) {
        if (r.word != w[0].text) continue;
        r.read(Args{w}, c);
        return c;
    }
    throw "unknown command \"" + w[0].text + "\"";
}

}  // namespace

// A new expectation op has to be added to this list as well, since the default answers false for
// anything not named.
bool is_expectation(Op op) {
    switch (op) {
        case Op::expect_pref:
        case Op::expect_field:
        case Op::expect_text:
        case Op::expect_shown:
        case Op::expect_hidden:
        case Op::expect_absent:
        case Op::expect_scene:
        case Op::expect_objects:
        case Op::expect_volume:
        case Op::expect_music:
        case Op::expect_sound:
        case Op::expect_log:
            return true;
        default:
            return false;
    }
}

std::vector<Command> read_script(std::istream& in) {
    std::vector<Command> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        // Editors that save "UTF-8 with BOM" put one before the first line.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        std::vector<Token> tokens;
        std::string source;
        // On failure tokenize has not set the source, so the error shows the raw line.
        if (std::string msg = tokenize(line, tokens, source); !msg.empty())
            throw ScriptError{number, source.empty() ? line : source, msg};
        if (tokens.empty()) continue;
        try {
            Command c = parse_command(tokens);
            c.line = number;
            c.source = source;
            out.push_back(std::move(c));
        } catch (const std::string& msg) {
            throw ScriptError{number, source, msg};
        }
    }
    return out;
}

std::vector<Command> read_script_file(const std::string& path) {
    std::error_code ec;
    // Tested before opening because some systems open a folder as a stream and fail only on
    // reading. With the error_code a failed query does not throw; a missing path gives false and
    // is reported by the open below.
    if (std::filesystem::is_directory(path, ec))
        throw ScriptError{0, "", "the script " + path + " is a folder, not a file"};
    std::ifstream in(path);
    if (!in) throw ScriptError{0, "", "cannot read the script " + path};
    std::vector<Command> script = read_script(in);
    // getline stops in the same way at the end of the file and at a read error. Only bad() tells
    // them apart; without it a script cut short would pass as complete.
    if (in.bad()) throw ScriptError{0, "", "cannot read the script " + path + " to its end"};
    return script;
}

}  // namespace nl
