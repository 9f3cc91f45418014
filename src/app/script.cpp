// The script driver's runner: executes the commands read by the parser against a live app.
//
// Sections: Comparing (expected values, quoting); the temporary data folder; Running (the app's
// start and frames, the commands, the expectations, the dumps).
#include "app/script.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/script_parser.h"
#include "platform/effects.h"
#include "platform/headless/headless.h"

namespace nl {

namespace {

// ---------------------------------------------------------------------------------------------
// Comparing.

bool matches(const Expected& e, const FieldValue& v) {
    using K = Expected::Kind;
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        // Whole numbers are compared as 64-bit integers, since a double cannot tell neighbours
        // apart beyond 2^53. An expected 3.5 is compared as a double and so matches no integer.
        if (e.kind == K::number) return e.is_integer ? e.integer == *i : e.number == double(*i);
        if (e.kind == K::range) return e.lo <= double(*i) && double(*i) <= e.hi;
        return false;
    }
    if (const auto* f = std::get_if<float>(&v)) {
        // A float matches the number whose shortest form it has: 0.1 is 0.1f.
        if (e.kind == K::number) return static_cast<float>(e.number) == *f;
        // The bounds stay doubles and are inclusive. 0.1f widens to about 0.1000000015, so a range
        // that ends at 0.1 leaves it out.
        if (e.kind == K::range) return e.lo <= double(*f) && double(*f) <= e.hi;
        return false;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        if (e.kind == K::number) return e.number == *d;
        if (e.kind == K::range) return e.lo <= *d && *d <= e.hi;
        return false;
    }
    // Kinds do not mix: an expected number 1 does not match true.
    if (const auto* b = std::get_if<bool>(&v)) return e.kind == K::boolean && e.flag == *b;
    const auto& s = std::get<std::string>(v);
    return e.kind == K::text && e.text == s;
}

std::string quoted(const std::string& s) {
    // Goes through the field formatter, so texts in failures and dumps look the same as field
    // values.
    return format_field(FieldValue(s));
}

// Cuts a text to at most `max` bytes without splitting a UTF-8 character.
std::string fit_bytes(std::string s, std::size_t max) {
    if (s.size() <= max) return s;
    std::size_t n = max;
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to where that
    // character starts. "aé" is 61 C3 A9; with max 2 the byte at 2 is A9 and the one at 1 is C3,
    // which leaves "a". Reading s[n] is within bounds because the text is longer than max.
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
        // mkdtemp writes the chosen name over the X's and creates the folder. On failure path_
        // stays empty, which run() reports as an error.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which a destructor must not
        // let out.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would be a second owner, and the first to go would delete the folder under the other.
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
    // The options, hooks and streams are held by reference, so they must outlive the run.
    ScriptRun(const ScriptOptions& o, const GameHooks& h, std::ostream& out, std::ostream& err)
        : opt_(o), hooks_(h), out_(out), err_(err) {}

    int run();

private:
    [[noreturn]] void fail_run(const std::string& message) const {
        // Reads cmd_, so it may be called only while a command is being carried out. The exception
        // ends the whole script, unlike a failed expectation, which is counted by check().
        throw ScriptError{cmd_->line, cmd_->source, message};
    }
    void execute(const Command& c);
    void expect(const Command& c);
    void check(bool ok, const std::string& found);
    void need_app() const {
        // Does not return without an app, so the code after a call uses app_ unchecked.
        if (!app_) fail_run("the app is not running: put `start` first");
    }
    void before_start(const std::string& what) const {
        // Tests whether the app was ever started, so these settings stay closed through every
        // restart.
        if (ever_started_) fail_run(what + " must come before `start`");
    }
    void start_app();
    void frame();
    void frames(std::int64_t n);
    void dump(const std::string& what);
    void dump_positions(const std::string& prefix);
    void dump_object(Object& o, int depth);
    Object* clickable(const std::string& name) const;
    Object* existing(const std::string& name) const;
    // The clips started since the last `expect sound`, kept across restarts.
    void collect_sounds() {
        if (!app_) return;
        for (std::string& s : app_->audio().take_started())
            sounds_.push_back(std::move(s));
    }

    const ScriptOptions& opt_;
    const GameHooks& hooks_;
    std::ostream& out_;
    std::ostream& err_;

    // The order of these members matters, as they are destroyed from the last to the first: the
    // app goes before the log, clock and answers its device was built from, and the temporary
    // folder is deleted after the log and the lock are gone.
    std::optional<TempFolder> temp_;
    std::string data_dir_;
    FolderLock lock_;  // one run per data folder, as for play
    Log log_;  // one log for the whole script, restarts included
    FrameClock clock_;
    HeadlessAnswers answers_;
    ads::SimulatedMode ads_mode_ = ads::SimulatedMode::simulated;
    std::uint64_t seed_ = 1;
    // Values from pref-int and pref-text, held until there is a store to put them in.
    std::vector<std::pair<std::string, FieldValue>> initial_prefs_;
    std::unique_ptr<AppContext> app_;
    std::vector<std::string> sounds_;
    bool ever_started_ = false;
    bool paused_ = false;
    int passed_ = 0;
    int failed_ = 0;
    // Points into the script list local to run(), and is set only while the commands are being
    // carried out.
    const Command* cmd_ = nullptr;
};

int ScriptRun::run() {
    std::vector<Command> script;
    try {
        // The whole script is read before a folder, lock or log is touched, so a script that
        // cannot be read leaves nothing behind.
        script = read_script_file(opt_.script_path);

        if (opt_.data_dir.empty()) {
            temp_.emplace();
            if (temp_->path().empty()) throw ScriptError{0, "", "cannot make a temporary folder"};
            data_dir_ = temp_->path();
        } else {
            data_dir_ = opt_.data_dir;
            if (!make_dirs(data_dir_))
                throw ScriptError{0, "", "cannot create the data folder " + data_dir_};
        }
        if (std::string why; !lock_.take(data_dir_, why)) {
            err_ << "nerilune: " << why << "\n";
            // A refused lock returns 1, as in play; script errors return 2.
            return 1;
        }
        log_.set_echo_to_stderr(opt_.verbose);
        if (!log_.open_file(data_path(data_dir_, kLogFileName)))
            err_ << "nerilune: cannot write the log in " << data_dir_ << "\n";
        clock_.set(*parse_iso_local(kScriptDefaultClock));
        answers_.language =
            opt_.language.empty() ? system_language_from_environment() : opt_.language;
        // The seed, ads and network have fixed defaults so that runs can be repeated; play draws a
        // random seed and asks the system about the network instead. Only the language falls back
        // to the environment.
        seed_ = opt_.seed.value_or(1);
        ads_mode_ = opt_.ads.value_or(ads::SimulatedMode::simulated);
        answers_.network = opt_.network.value_or(true);

        for (const Command& c : script) {
            cmd_ = &c;
            try {
                execute(c);
            } catch (const std::exception& ex) {
                // Rethrown as a script error, so the message carries the line of the command that
                // set the exception off.
                fail_run(std::string("the game stopped with an exception: ") + ex.what());
            }
        }
        cmd_ = nullptr;
        if (app_) {
            // The orderly quit happens only when the script reaches its end. After an error the
            // handlers drop the app without it.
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
    // Used by both start and restart. The device is built anew from the same clock, answers, log
    // and folder, so the time and the log go on across a restart.
    setup.device = make_headless_device(clock_, answers_, log_, data_dir_);
    setup.seed = seed_;
    setup.ads.mode = ads_mode_;
    setup.open_display = opt_.open_display;
    app_ = std::make_unique<AppContext>(setup, hooks_);
    if (opt_.window) {
        DisplayOptions d;
        d.fullscreen = opt_.fullscreen;
        std::string why;
        if (!app_->open_window(d, why)) fail_run("cannot open a window: " + why);
    }
    // Stored before app_->start(), so the game finds these values from its first step.
    for (const auto& [key, v] : initial_prefs_) {
        if (const auto* i = std::get_if<std::int64_t>(&v))
            app_->prefs().set_int(key, static_cast<std::int32_t>(*i));
        else
            app_->prefs().set_text(key, std::get<std::string>(v));
    }
    // Emptied so that a restart does not write the starting values over what the game has saved
    // since.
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
        // One jump of n frames stands for the loop below, since a paused frame() does nothing but
        // move the clock.
        clock_.advance_frames(n);
        return;
    }
    for (std::int64_t i = 0; i < n; ++i)
        frame();
}

// Where two objects share a name (the same button in two panels), the one a player sees: the
// top-most visible one, else the first active one.
Object* ScriptRun::clickable(const std::string& name) const {
    // An object takes clicks if it has this name, is active along with its parents, and is either
    // a UI rectangle marked as a hit target or carries a Button.
    const auto takes_clicks = [&name](const Object& o) {
        if (o.name() != name || !o.active_in_hierarchy()) return false;
        const UiRect* r = o.get<UiRect>();
        return (r && r->hit_target) || o.get<Button>();
    };
    Object* first = nullptr;
    // This pass finds the fallback. If it finds nothing the answer is null, and the click command
    // explains why.
    for (Object* o : app_->engine().all_objects())
        if (takes_clicks(*o)) {
            first = o;
            break;
        }
    if (!first) return nullptr;
    Object* seen = nullptr;
    // Each match replaces the one before, so the last in drawing order, the one on top, wins. A
    // panel faded to an alpha of 0.01 or less is passed over even though it is still active.
    for (UiRect* r : app_->ui().draw_list())
        if (takes_clicks(r->object()) && r->screen_alpha() > 0.01f) seen = &r->object();
    return seen ? seen : first;
}

Object* ScriptRun::existing(const std::string& name) const {
    // Hidden objects are found too, which expect_shown and expect_hidden rely on. A missing object
    // stops the script and does not count as a failed check.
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
            // Neither this nor the network setting checks before_start, so a script may change
            // both while the game runs.
            answers_.language = c.name;
            break;
        case Op::network:
            answers_.network = c.flag;
            break;
        case Op::ads:
            before_start("ads");
            ads_mode_ = static_cast<ads::SimulatedMode>(c.n);
            break;
        case Op::clock_set:
            before_start("clock TIME");  // later, clock +SECONDS jumps it
            clock_.set(c.ticks);
            break;
        case Op::clock_jump: {
            // Within what a clock can show, so that no time the game computes overflows.
            const double to = static_cast<double>(clock_.now()) +
                              c.x * static_cast<double>(kTicksPerSecond);
            // The sum is made in double, where a huge jump cannot wrap round as an integer would,
            // and it is tested before the clock moves.
            if (to < 0 || to > static_cast<double>(kLastTick))
                fail_run("the jump takes the clock outside 0001-01-01..9999-12-31");
            clock_.advance_seconds(c.x);
            break;
        }
        case Op::seed:
            before_start("seed");
            seed_ = static_cast<std::uint64_t>(c.n);
            break;
        case Op::pref_int:
            before_start("pref-int");
            // Only queued here; start_app() writes it to the store.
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
            collect_sounds();
            // The clips were collected first because they go with the app's audio. The old app is
            // gone before class state is reset and the new app is built, so its teardown cannot
            // disturb the fresh state and two apps never share the folder.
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
            // A paused wait moves the clock by the exact seconds. A running one is rounded to the
            // nearest whole number of frames.
            if (paused_)
                clock_.advance_seconds(c.x);
            else
                frames(std::llround(c.x * kHeadlessFrameRate));
            break;
        case Op::wait_scene: {
            need_app();
            // Paused frames do not run the engine, so the loop below could only count up to its
            // limit.
            if (paused_) fail_run("the app is paused: no scene can load until `resume`");
            const std::int64_t limit = std::llround(c.x * kHeadlessFrameRate);
            // The scene is tested before each frame, so one that is already active costs no
            // frames, and one reached on the very last frame still counts.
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
                // Looked up again only for the message, to tell a hidden object or one without a
                // click target from a name that does not exist.
                Object* any = app_->engine().find_any(c.name);
                fail_run(
                    "no active clickable object named " + quoted(c.name) +
                    (any ? (any->active_in_hierarchy() ? " (there is one, but it takes no clicks)"
                                                       : " (there is one, but it is hidden)")
                         : ""));
            }
            // The click goes straight to the object, with no pointer position or frame involved,
            // so something lying on top of it does not block it.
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
            // A tap takes two frames, one with the press and one with the release, so the game
            // sees them apart. Press and release alone run no frame and are seen at the next one.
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
            // Replaces the whole text and adds nothing to what was there, cut to the length the
            // field allows.
            t->text = fit_bytes(c.text, t->max_bytes);
            break;
        }
        case Op::dump:
            need_app();
            if (c.name == "positions") {
                dump_positions(c.text);
            } else {
                dump(c.name);
            }
            break;
        case Op::screenshot: {
            need_app();
            Display* d = app_->display();
            if (!d) fail_run("screenshot needs --window");
            const std::filesystem::path path = data_path(data_dir_, c.name);
            // The name may contain folders, as in "shots/a.png"; they are made inside the data
            // folder before the picture is written.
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
    // Printed with the script line and the value found, after which the script goes on, so one run
    // can report several failures.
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
            // Stays empty when no entry has the key, which keeps a missing entry apart from one
            // that holds 0 or an empty text.
            std::optional<FieldValue> v;
            for (const Prefs::Entry& entry : app_->prefs().entries()) {
                if (entry.key != c.name) continue;
                v = entry.is_int ? FieldValue(std::int64_t{entry.int_value})
                                 : FieldValue(entry.text_value);
            }
            // Absence is settled here because matches() needs a value to compare with.
            if (c.expected.kind == Expected::Kind::absent)
                check(!v, v ? format_field(*v) : "");
            else
                check(v && matches(c.expected, *v), v ? format_field(*v) : "absent");
            break;
        }
        case Op::expect_field: {
            // Kept in a local because f points into it and is used after the loop.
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
            // The first of the three kinds that the object has is the one compared, in this order.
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
            // An object that exists but is hidden still fails this check; expect_hidden is the
            // opposite case and needs the object to exist.
            check(!o, o && o->active_in_hierarchy() ? "shown" : "hidden");
            break;
        }
        case Op::expect_scene:
            check(e.active_scene() == c.name, quoted(e.active_scene()));
            break;
        case Op::expect_objects: {
            // Counts active objects by the start of their name: "coin" takes in "coin1" and
            // "coin_big". An empty name would count all the active ones.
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
        case Op::expect_music: {
            const std::string playing = app_->audio().music();
            // An empty expected name passes when no music is playing.
            check(playing == c.name, playing.empty() ? "none" : playing);
            break;
        }
        case Op::expect_sound: {
            collect_sounds();
            // An empty name expects silence since the last sound check. Otherwise the clip may
            // stand anywhere in the list, whatever its order or number of plays.
            const bool ok = c.name.empty() ? sounds_.empty()
                                           : std::find(sounds_.begin(), sounds_.end(), c.name) !=
                                                 sounds_.end();
            std::string found;
            for (const std::string& s : sounds_)
                found += (found.empty() ? "" : " ") + s;
            check(ok, found.empty() ? "none" : found);
            // Cleared whether the check passed or not. If two clips start together, a second
            // expect sound right after the first no longer finds the other one.
            sounds_.clear();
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
        // Anything but prefs and fields prints the object tree. Only objects without a parent
        // start here, as dump_object() goes down to the children and would otherwise print them
        // twice.
        for (Object* o : app_->engine().all_objects())
            if (!o->parent()) dump_object(*o, 0);
    }
    out_ << "--\n";
}

// Where things are in the world, for plotting how they move: a header with the game time, then
// one line per active object whose name begins with `prefix`.
void ScriptRun::dump_positions(const std::string& prefix) {
    char line[64];
    std::snprintf(line, sizeof line, "positions %.2f\n", app_->engine().time());
    out_ << line;
    for (Object* o : app_->engine().all_objects()) {
        // An object on its way out may still be listed, so it is skipped here as in the tree dump.
        if (o->destroying() || !o->active_in_hierarchy() || !o->name().starts_with(prefix))
            continue;
        const Vec3 p = o->transform().position();
        std::snprintf(line, sizeof line, " %.2f %.2f %.2f\n", p.x, p.y, p.z);
        // The name goes straight to the stream, so its length is not bound by the 64-byte buffer,
        // which holds only the numbers.
        out_ << o->name() << line;
    }
}

// One line per object, children indented: where UI sits on screen helps to write taps.
void ScriptRun::dump_object(Object& o, int depth) {
    // Leaves out the children as well, since the recursion stops here.
    if (o.destroying()) return;
    out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
    // Looks at the object's own flag only: a child that is hidden through its parent carries no
    // mark, but the parent above it does.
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
    // The run is a local, so the app, the lock and a temporary folder are cleared away by the time
    // the exit code reaches the caller.
    ScriptRun run(options, hooks, out, err);
    return run.run();
}

}  // namespace nl
