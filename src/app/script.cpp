#include "app/script.h"

#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/effects.h"
#include "platform/headless/headless.h"

namespace nl {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading the script.

struct Token {
    std::string text;
    bool quoted = false;
};

struct ScriptError {
    int line;
    std::string source;
    std::string message;
};

bool parse_int(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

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
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (is_space(line[i])) {
            ++i;
            continue;
        }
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
    std::size_t a = 0, b = end_of_code;
    while (a < b && is_space(line[a]))
        ++a;
    while (b > a && is_space(line[b - 1]))
        --b;
    source = line.substr(a, b - a);
    return {};
}

// An expected value as written.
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
    language,
    clock_set,
    clock_jump,
    seed,
    pref_int,
    pref_text,
    network,
    start,
    restart,
    pause,
    resume,
    frames,
    wait,
    wait_scene,
    click,
    tap,
    press,
    release,
    type,
    expect_pref,
    expect_field,
    expect_text,
    expect_shown,
    expect_hidden,
    expect_absent,
    expect_scene,
    expect_objects,
    expect_volume,
    expect_log,
    dump,
    screenshot,
};

struct Command {
    int line = 0;
    std::string source;
    Op op = Op::start;
    std::string name;  // key, object, scene, prefix, file, language, dump subject
    std::string text;
    std::int64_t n = 0;
    double x = 0.0, y = 0.0;
    Ticks ticks = 0;
    bool flag = false;
    Expected expected;
};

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
        case Op::expect_log:
            return true;
        default:
            return false;
    }
}

// The value forms: `absent`, true/false, "text", A..B, or a number.
std::optional<Expected> parse_expected(const Token& t) {
    Expected e;
    e.raw = t.text;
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
    if (const auto dots = t.text.find(".."); dots != std::string::npos) {
        const std::string a = t.text.substr(0, dots), b = t.text.substr(dots + 2);
        std::int64_t ia = 0, ib = 0;
        if (!parse_number(a, e.lo) || !parse_number(b, e.hi) || e.lo > e.hi) return std::nullopt;
        e.kind = Expected::Kind::range;
        e.range_of_integers = parse_int(a, ia) && parse_int(b, ib);
        return e;
    }
    if (!parse_number(t.text, e.number)) return std::nullopt;
    e.kind = Expected::Kind::number;
    e.is_integer = parse_int(t.text, e.integer);
    return e;
}

// Reads one command from its words; throws a message for anything malformed.
Command parse_command(const std::vector<Token>& w) {
    Command c;
    const std::string& word = w[0].text;
    const std::size_t argc = w.size() - 1;
    const auto need = [&](std::size_t count, const char* form) {
        if (argc != count) throw std::string("expected: ") + form;
    };
    const auto number = [](const Token& t, const char* what) {
        double v = 0.0;
        if (t.quoted || !parse_number(t.text, v)) throw std::string(what) + " must be a number";
        return v;
    };
    const auto whole = [](const Token& t, const char* what) {
        std::int64_t v = 0;
        if (t.quoted || !parse_int(t.text, v)) throw std::string(what) + " must be a whole number";
        return v;
    };
    const auto point = [&](const char* form) {
        need(2, form);
        c.x = number(w[1], "X");
        c.y = number(w[2], "Y");
    };
    if (w[0].quoted) throw std::string("a line must start with a command word");

    if (word == "language") {
        need(1, "language NAME");
        c.op = Op::language;
        c.name = w[1].text;
    } else if (word == "clock") {
        need(1, "clock YYYY-MM-DDTHH:MM:SS[.fff] or clock +SECONDS / -SECONDS");
        const std::string& v = w[1].text;
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            c.op = Op::clock_jump;
            c.x = number(w[1], "the jump");
        } else {
            const auto t = parse_iso_local(v);
            if (!t) throw std::string("not a time of the form YYYY-MM-DDTHH:MM:SS[.fff]");
            c.op = Op::clock_set;
            c.ticks = *t;
        }
    } else if (word == "seed") {
        need(1, "seed N");
        c.op = Op::seed;
        c.n = whole(w[1], "the seed");
        if (c.n < 0) throw std::string("the seed must not be negative");
    } else if (word == "pref-int") {
        need(2, "pref-int KEY N");
        c.op = Op::pref_int;
        c.name = w[1].text;
        c.n = whole(w[2], "the value");
        if (c.n < INT32_MIN || c.n > INT32_MAX)
            throw std::string("the value does not fit a 32-bit whole number");
    } else if (word == "pref-text") {
        need(2, "pref-text KEY \"TEXT\"");
        c.op = Op::pref_text;
        c.name = w[1].text;
        c.text = w[2].text;
    } else if (word == "network") {
        need(1, "network on|off");
        if (w[1].text != "on" && w[1].text != "off") throw std::string("expected: network on|off");
        c.op = Op::network;
        c.flag = w[1].text == "on";
    } else if (word == "start" || word == "restart" || word == "pause" || word == "resume") {
        need(0, word.c_str());
        c.op = word == "start"     ? Op::start
               : word == "restart" ? Op::restart
               : word == "pause"   ? Op::pause
                                   : Op::resume;
    } else if (word == "frames") {
        need(1, "frames N");
        c.op = Op::frames;
        c.n = whole(w[1], "N");
        if (c.n < 0) throw std::string("N must not be negative");
    } else if (word == "wait") {
        need(1, "wait SECONDS");
        c.op = Op::wait;
        c.x = number(w[1], "SECONDS");
        if (c.x < 0) throw std::string("SECONDS must not be negative");
    } else if (word == "wait-scene") {
        if (argc != 1 && argc != 2) throw std::string("expected: wait-scene NAME [SECONDS]");
        c.op = Op::wait_scene;
        c.name = w[1].text;
        c.x = argc == 2 ? number(w[2], "SECONDS") : 10.0;
        if (c.x < 0) throw std::string("SECONDS must not be negative");
    } else if (word == "click") {
        need(1, "click NAME");
        c.op = Op::click;
        c.name = w[1].text;
    } else if (word == "tap") {
        point("tap X Y");
        c.op = Op::tap;
    } else if (word == "press") {
        point("press X Y");
        c.op = Op::press;
    } else if (word == "release") {
        point("release X Y");
        c.op = Op::release;
    } else if (word == "type") {
        need(1, "type \"TEXT\"");
        c.op = Op::type;
        c.text = w[1].text;
    } else if (word == "dump") {
        need(1, "dump prefs|fields|objects");
        c.op = Op::dump;
        c.name = w[1].text;
        if (c.name != "prefs" && c.name != "fields" && c.name != "objects")
            throw std::string("expected: dump prefs|fields|objects");
    } else if (word == "screenshot") {
        need(1, "screenshot FILE");
        c.op = Op::screenshot;
        c.name = w[1].text;
        if (c.name.empty()) throw std::string("FILE must not be empty");
    } else if (word == "expect") {
        if (argc < 1) throw std::string("expect what?");
        const std::string& what = w[1].text;
        const std::size_t rest = argc - 1;
        const auto need2 = [&](std::size_t count, const char* form) {
            if (rest != count) throw std::string("expected: ") + form;
        };
        const auto value = [&](const Token& t, const char* form) {
            auto e = parse_expected(t);
            if (!e) throw std::string("not a value; expected: ") + form;
            return *e;
        };
        if (what == "pref") {
            const char* form = "expect pref KEY N|A..B|\"TEXT\"|absent";
            need2(2, form);
            c.op = Op::expect_pref;
            c.name = w[2].text;
            c.expected = value(w[3], form);
            const auto& e = c.expected;
            if (e.kind == Expected::Kind::boolean ||
                (e.kind == Expected::Kind::number && !e.is_integer) ||
                (e.kind == Expected::Kind::range && !e.range_of_integers))
                throw std::string("a pref holds whole numbers and texts; expected: ") + form;
        } else if (what == "field") {
            const char* form = "expect field NAME VALUE|A..B|\"TEXT\"|true|false";
            need2(2, form);
            c.op = Op::expect_field;
            c.name = w[2].text;
            c.expected = value(w[3], form);
            if (c.expected.kind == Expected::Kind::absent)
                throw std::string("a field is never absent; expected: ") + form;
        } else if (what == "text") {
            need2(2, "expect text OBJECT \"TEXT\"");
            c.op = Op::expect_text;
            c.name = w[2].text;
            c.text = w[3].text;
        } else if (what == "shown" || what == "hidden" || what == "absent") {
            need2(1, "expect shown|hidden|absent OBJECT");
            c.op = what == "shown"    ? Op::expect_shown
                   : what == "hidden" ? Op::expect_hidden
                                      : Op::expect_absent;
            c.name = w[2].text;
        } else if (what == "scene") {
            need2(1, "expect scene NAME");
            c.op = Op::expect_scene;
            c.name = w[2].text;
        } else if (what == "objects") {
            need2(2, "expect objects PREFIX N");
            c.op = Op::expect_objects;
            c.name = w[2].text;
            c.n = whole(w[3], "N");
        } else if (what == "volume") {
            const char* form = "expect volume V|A..B";
            need2(1, form);
            c.op = Op::expect_volume;
            c.expected = value(w[2], form);
            if (c.expected.kind != Expected::Kind::number &&
                c.expected.kind != Expected::Kind::range)
                throw std::string("expected: ") + form;
        } else if (what == "log") {
            need2(1, "expect log \"LINE\"");
            c.op = Op::expect_log;
            c.text = w[2].text;
        } else {
            throw "unknown expectation \"" + what +
                "\" (pref, field, text, shown, hidden, absent, scene, objects, volume, log)";
        }
    } else {
        throw "unknown command \"" + word + "\"";
    }
    return c;
}

std::vector<Command> read_script(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScriptError{0, "", "cannot read the script " + path};
    std::vector<Command> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<Token> tokens;
        std::string source;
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

// ---------------------------------------------------------------------------------------------
// Comparing.

bool matches(const Expected& e, const FieldValue& v) {
    using K = Expected::Kind;
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        if (e.kind == K::number) return e.is_integer ? e.integer == *i : e.number == double(*i);
        if (e.kind == K::range) return e.lo <= double(*i) && double(*i) <= e.hi;
        return false;
    }
    if (const auto* f = std::get_if<float>(&v)) {
        // A float matches the number whose shortest form it has: 0.1 is 0.1f.
        if (e.kind == K::number) return static_cast<float>(e.number) == *f;
        if (e.kind == K::range) return e.lo <= double(*f) && double(*f) <= e.hi;
        return false;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        if (e.kind == K::number) return e.number == *d;
        if (e.kind == K::range) return e.lo <= *d && *d <= e.hi;
        return false;
    }
    if (const auto* b = std::get_if<bool>(&v)) return e.kind == K::boolean && e.flag == *b;
    const auto& s = std::get<std::string>(v);
    return e.kind == K::text && e.text == s;
}

std::string quoted(const std::string& s) {
    return format_field(FieldValue(s));
}

// Cuts a text to at most `max` bytes without splitting a UTF-8 character.
std::string fit_bytes(std::string s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    s.resize(n);
    return s;
}

// ---------------------------------------------------------------------------------------------
// A fresh folder for a script run without --data-dir; gone when the run ends.

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nerilune-script-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// ---------------------------------------------------------------------------------------------
// Running.

class ScriptRun {
public:
    ScriptRun(const ScriptOptions& o, const GameHooks& h, std::ostream& out, std::ostream& err)
        : opt_(o), hooks_(h), out_(out), err_(err) {}

    int run();

private:
    [[noreturn]] void fail_run(const std::string& message) const {
        throw ScriptError{cmd_->line, cmd_->source, message};
    }
    void execute(const Command& c);
    void expect(const Command& c);
    void check(bool ok, const std::string& found);
    void need_app() const {
        if (!app_) fail_run("the app is not running: put `start` first");
    }
    void before_start(const std::string& what) const {
        if (ever_started_) fail_run(what + " must come before `start`");
    }
    void start_app();
    void frame();
    void frames(std::int64_t n);
    void dump(const std::string& what);
    void dump_object(Object& o, int depth);
    Object* clickable(const std::string& name) const;
    Object* existing(const std::string& name) const;

    const ScriptOptions& opt_;
    const GameHooks& hooks_;
    std::ostream& out_;
    std::ostream& err_;

    std::optional<TempFolder> temp_;
    std::string data_dir_;
    Log log_;  // one log for the whole script, restarts included
    FrameClock clock_;
    HeadlessAnswers answers_;
    std::uint64_t seed_ = 1;
    std::vector<std::pair<std::string, FieldValue>> initial_prefs_;
    std::unique_ptr<AppContext> app_;
    bool ever_started_ = false;
    bool paused_ = false;
    int passed_ = 0;
    int failed_ = 0;
    const Command* cmd_ = nullptr;
};

int ScriptRun::run() {
    std::vector<Command> script;
    try {
        script = read_script(opt_.script_path);

        if (opt_.data_dir.empty()) {
            temp_.emplace();
            if (temp_->path().empty()) throw ScriptError{0, "", "cannot make a temporary folder"};
            data_dir_ = temp_->path();
        } else {
            data_dir_ = opt_.data_dir;
            if (!make_dirs(data_dir_))
                throw ScriptError{0, "", "cannot create the data folder " + data_dir_};
        }
        log_.set_echo_to_stderr(opt_.verbose);
        if (!log_.open_file(data_path(data_dir_, kLogFileName)))
            err_ << "nerilune: cannot write the log in " << data_dir_ << "\n";
        clock_.set(*parse_iso_local(kScriptDefaultClock));
        answers_.language =
            opt_.language.empty() ? system_language_from_environment() : opt_.language;
        seed_ = opt_.seed.value_or(1);

        for (const Command& c : script) {
            cmd_ = &c;
            try {
                execute(c);
            } catch (const std::exception& ex) {
                fail_run(std::string("the game stopped with an exception: ") + ex.what());
            }
        }
        cmd_ = nullptr;
        if (app_) {
            app_->quit();
            app_.reset();
        }
    } catch (const std::exception& ex) {
        // Only the app's orderly end runs outside a command.
        app_.reset();
        err_ << "nerilune: the game stopped with an exception at the end: " << ex.what() << "\n";
        return 2;
    } catch (const ScriptError& e) {
        app_.reset();
        if (e.line > 0)
            err_ << "line " << e.line << ": error: " << e.source << ": " << e.message << "\n";
        else
            err_ << "nerilune: " << e.message << "\n";
        return 2;
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return failed_ == 0 ? 0 : 1;
}

void ScriptRun::start_app() {
    AppSetup setup;
    setup.device = make_headless_device(clock_, answers_, log_, data_dir_);
    setup.seed = seed_;
    setup.open_display = opt_.open_display;
    app_ = std::make_unique<AppContext>(setup, hooks_);
    if (opt_.window) {
        DisplayOptions d;
        d.fullscreen = opt_.fullscreen;
        std::string why;
        if (!app_->open_window(d, why)) fail_run("cannot open a window: " + why);
    }
    for (const auto& [key, v] : initial_prefs_) {
        if (const auto* i = std::get_if<std::int64_t>(&v))
            app_->prefs().set_int(key, static_cast<std::int32_t>(*i));
        else
            app_->prefs().set_text(key, std::get<std::string>(v));
    }
    initial_prefs_.clear();
    paused_ = false;
    ever_started_ = true;
    app_->start();
}

void ScriptRun::frame() {
    if (paused_) {
        // In the background the game does not run; only the world's clock goes on.
        clock_.advance_frames(1);
        return;
    }
    Engine& e = app_->engine();
    Display* d = app_->display();
    if (d) {
        // The script owns the pointer; the window only keeps itself alive.
        const PointerInput scripted = e.pointer();
        if (!d->poll_events()) fail_run("the window was closed");
        e.pointer() = scripted;
    }
    run_headless_frame(e, clock_);
    if (d) d->present();
}

void ScriptRun::frames(std::int64_t n) {
    if (paused_) {
        clock_.advance_frames(n);
        return;
    }
    for (std::int64_t i = 0; i < n; ++i)
        frame();
}

Object* ScriptRun::clickable(const std::string& name) const {
    for (Object* o : app_->engine().all_objects()) {
        if (o->name() != name || !o->active_in_hierarchy()) continue;
        const UiRect* r = o->get<UiRect>();
        if ((r && r->hit_target) || o->get<Button>()) return o;
    }
    return nullptr;
}

Object* ScriptRun::existing(const std::string& name) const {
    Object* o = app_->engine().find_any(name);
    if (!o) fail_run("no object named " + quoted(name));
    return o;
}

void ScriptRun::execute(const Command& c) {
    if (is_expectation(c.op)) {
        expect(c);
        return;
    }
    switch (c.op) {
        case Op::language:
            answers_.language = c.name;
            break;
        case Op::network:
            answers_.network = c.flag;
            break;
        case Op::clock_set:
            before_start("clock TIME");  // later, clock +SECONDS jumps it
            clock_.set(c.ticks);
            break;
        case Op::clock_jump:
            clock_.advance_seconds(c.x);
            break;
        case Op::seed:
            before_start("seed");
            seed_ = static_cast<std::uint64_t>(c.n);
            break;
        case Op::pref_int:
            before_start("pref-int");
            initial_prefs_.emplace_back(c.name, FieldValue(c.n));
            break;
        case Op::pref_text:
            before_start("pref-text");
            initial_prefs_.emplace_back(c.name, FieldValue(c.text));
            break;
        case Op::start:
            if (ever_started_) fail_run("the app has already started (use restart)");
            start_app();
            break;
        case Op::restart:
            need_app();
            // As if killed: no on_app_quit, and class state does not carry over.
            app_.reset();
            if (hooks_.reset_class_state) hooks_.reset_class_state();
            start_app();
            break;
        case Op::pause:
        case Op::resume:
            need_app();
            paused_ = c.op == Op::pause;
            app_->engine().pause(paused_);
            break;
        case Op::frames:
            need_app();
            frames(c.n);
            break;
        case Op::wait:
            need_app();
            if (paused_)
                clock_.advance_seconds(c.x);
            else
                frames(std::llround(c.x * kHeadlessFrameRate));
            break;
        case Op::wait_scene: {
            need_app();
            if (paused_) fail_run("the app is paused: no scene can load until `resume`");
            const std::int64_t limit = std::llround(c.x * kHeadlessFrameRate);
            for (std::int64_t i = 0; app_->engine().active_scene() != c.name; ++i) {
                if (i >= limit) {
                    std::ostringstream msg;
                    msg << "scene " << quoted(c.name) << " not reached in " << c.x
                        << " s (the active scene is " << quoted(app_->engine().active_scene())
                        << ")";
                    fail_run(msg.str());
                }
                frame();
            }
            break;
        }
        case Op::click: {
            need_app();
            Object* o = clickable(c.name);
            if (!o) {
                Object* any = app_->engine().find_any(c.name);
                fail_run(
                    "no active clickable object named " + quoted(c.name) +
                    (any ? (any->active_in_hierarchy() ? " (there is one, but it takes no clicks)"
                                                       : " (there is one, but it is hidden)")
                         : ""));
            }
            app_->ui().click(*o);
            break;
        }
        case Op::tap:
        case Op::press:
        case Op::release: {
            need_app();
            PointerInput& p = app_->engine().pointer();
            p.position = Vec2(static_cast<float>(c.x), static_cast<float>(c.y));
            if (c.op != Op::release) {
                p.down = true;
                p.held = true;
            }
            if (c.op == Op::tap) frame();
            if (c.op != Op::press) {
                // A paused tap never reached the game: its press stays pending, so does this.
                p.up = true;
                p.held = false;
            }
            if (c.op == Op::tap) frame();
            break;
        }
        case Op::type: {
            need_app();
            TextInput* t = app_->ui().active_text_input();
            if (!t) fail_run("no active text input");
            t->text = fit_bytes(c.text, t->max_bytes);
            break;
        }
        case Op::dump:
            need_app();
            dump(c.name);
            break;
        case Op::screenshot: {
            need_app();
            Display* d = app_->display();
            if (!d) fail_run("screenshot needs --window");
            const std::filesystem::path path = data_path(data_dir_, c.name);
            if (path.has_parent_path()) make_dirs(path.parent_path().string());
            if (!d->save_screenshot(path.string()))
                fail_run("the screenshot could not be written to " + path.string());
            break;
        }
        default:
            break;
    }
}

void ScriptRun::check(bool ok, const std::string& found) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << "line " << cmd_->line << ": failed: " << cmd_->source << " (found " << found << ")\n";
}

void ScriptRun::expect(const Command& c) {
    if (c.op == Op::expect_log) {
        // The log is the script's own, so this works before start too.
        std::string found = "no such line among " + std::to_string(log_.lines().size());
        if (!log_.lines().empty()) found += "; the last is " + quoted(log_.lines().back());
        check(log_.contains(c.text), found);
        return;
    }
    need_app();
    Engine& e = app_->engine();
    switch (c.op) {
        case Op::expect_pref: {
            std::optional<FieldValue> v;
            for (const Prefs::Entry& entry : app_->prefs().entries()) {
                if (entry.key != c.name) continue;
                v = entry.is_int ? FieldValue(std::int64_t{entry.int_value})
                                 : FieldValue(entry.text_value);
            }
            if (c.expected.kind == Expected::Kind::absent)
                check(!v, v ? format_field(*v) : "");
            else
                check(v && matches(c.expected, *v), v ? format_field(*v) : "absent");
            break;
        }
        case Op::expect_field: {
            const FieldTable table = app_->fields();
            const FieldEntry* f = nullptr;
            for (const FieldEntry& entry : table)
                if (entry.name == c.name) f = &entry;
            if (!f)
                fail_run(table.empty() ? "there is no state object to read fields from"
                                       : "no field named " + quoted(c.name));
            const FieldValue v = f->get();
            check(matches(c.expected, v), format_field(v));
            break;
        }
        case Op::expect_text: {
            Object* o = existing(c.name);
            const std::string* text = nullptr;
            if (auto* l = o->get<Label>())
                text = &l->text;
            else if (auto* t3 = o->get<Text3D>())
                text = &t3->text;
            else if (auto* in = o->get<TextInput>())
                text = &in->text;
            if (!text)
                check(false, "no Label, Text3D or TextInput on it");
            else
                check(*text == c.text, quoted(*text));
            break;
        }
        case Op::expect_shown: {
            Object* o = existing(c.name);
            check(o->active_in_hierarchy(), "hidden");
            break;
        }
        case Op::expect_hidden: {
            Object* o = existing(c.name);
            check(!o->active_in_hierarchy(), "shown");
            break;
        }
        case Op::expect_absent: {
            Object* o = e.find_any(c.name);
            check(!o, o && o->active_in_hierarchy() ? "shown" : "hidden");
            break;
        }
        case Op::expect_scene:
            check(e.active_scene() == c.name, quoted(e.active_scene()));
            break;
        case Op::expect_objects: {
            std::int64_t count = 0;
            for (Object* o : e.all_objects())
                if (o->active_in_hierarchy() && o->name().starts_with(c.name)) ++count;
            check(count == c.n, std::to_string(count));
            break;
        }
        case Op::expect_volume: {
            const FieldValue v = app_->audio().master_volume();
            check(matches(c.expected, v), format_field(v));
            break;
        }
        default:
            break;
    }
}

void ScriptRun::dump(const std::string& what) {
    out_ << "-- " << what << " at line " << cmd_->line << "\n";
    if (what == "prefs") {
        for (const Prefs::Entry& entry : app_->prefs().entries())
            out_ << entry.key << " "
                 << (entry.is_int ? std::to_string(entry.int_value) : quoted(entry.text_value))
                 << "\n";
    } else if (what == "fields") {
        for (const FieldEntry& f : app_->fields())
            out_ << f.name << " " << format_field(f.get()) << "\n";
    } else {
        for (Object* o : app_->engine().all_objects())
            if (!o->parent()) dump_object(*o, 0);
    }
    out_ << "--\n";
}

// One line per object, children indented: where UI sits on screen helps to write taps.
void ScriptRun::dump_object(Object& o, int depth) {
    if (o.destroying()) return;
    out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
    if (!o.active_self()) out_ << " (inactive)";
    if (const UiRect* r = o.get<UiRect>()) {
        const Rect s = r->screen_rect();
        out_ << " [ui " << s.x << " " << s.y << " " << s.w << "x" << s.h
             << (r->hit_target ? " hit" : "") << "]";
    }
    if (const Label* l = o.get<Label>()) out_ << " " << quoted(l->text);
    out_ << "\n";
    for (Object* ch : o.children())
        dump_object(*ch, depth + 1);
}

}  // namespace

int run_script(const ScriptOptions& options, const GameHooks& hooks, std::ostream& out,
               std::ostream& err) {
    ScriptRun run(options, hooks, out, err);
    return run.run();
}

}  // namespace nl
