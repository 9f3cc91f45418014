// The aquarium on a real engine: a state object on an in-memory store, the main scene with its
// physics and UI dispatch, a manual wall clock that follows game time, and pointer helpers.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "aquarium/haichi.h"
#include "aquarium/k_ai1.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/aquarium_templates.h"
#include "scenes/main_scene.h"
#include "scenes/scenes.h"
#include "state/catalogue.h"
#include "state/score.h"
#include "timers_ads/koukoku_m.h"

namespace nl::tests {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr Ticks kFrameTicks = kTicksPerSecond / 60;
inline constexpr Ticks kMinute = 60 * kTicksPerSecond;
inline constexpr Ticks kHour = 60 * kMinute;
inline constexpr Vec2 kTankMiddle{360.0f, 640.0f};

inline Ticks noon() {
    return ticks_from_civil(CivilTime{2026, 5, 1, 12, 0, 0});
}

// A returning player who has finished the tutorial; a test adds its own saved values before
// start().
class Aquarium : public ::testing::Test {
protected:
    Aquarium() {
        setup.device.clock = &clock;
        setup.device.log = &log;
        setup.device.system_language = [] { return std::string("English"); };
        setup.device.network_reachable = [] { return true; };
        setup.device.open_url = [](const std::string&) {};
        // Every clip lasts 2 s.
        setup.make_audio = [] { return std::make_unique<SilentAudio>(2.0); };
        setup.store = prefs.get();
        prefs->set_int("st_start01", 1);
        prefs->set_int("tutorial", 100);
        prefs->set_text("count_t", "60");
    }
    ~Aquarium() override { stop(); }

    // Starts the app on the store with the state object, then enters the main scene.
    void start(bool enter_main = true) {
        score::reset_class_state();
        GameHooks hooks;
        hooks.register_clips = register_game_clips;
        app.emplace(setup, hooks);
        engine = &app->engine();
        ui = &app->ui();
        engine->register_scene("main_s", build_main_scene);
        {
            Engine::BuildScope scope(*engine);
            Object& state = engine->create("score");
            state.add<score>();
            if (with_ad_controller) state.add<koukoku_m>();
        }
        if (enter_main) engine->load_scene_now("main_s");
    }

    // Ends the app as if it were killed; the store and the clock go on.
    void stop() {
        if (!app) return;
        engine = nullptr;
        ui = nullptr;
        app.reset();
        score::reset_class_state();
    }

    void restart() {
        stop();
        start();
    }

    // Frames of 1/60 s; the wall clock moves with them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(kFrameTicks);
            engine->frame(kFrame);
        }
    }
    void wait(double secs) { frames(static_cast<int>(std::lround(secs * 60.0))); }
    // Runs frames until `done` holds; the game time at that frame, or -1 after `max_secs`.
    template <class F>
    double time_when(F done, double max_secs = 20.0) {
        const int n = static_cast<int>(max_secs * 60.0);
        for (int i = 0; i < n; ++i) {
            frames(1);
            if (done()) return engine->time();
        }
        return -1.0;
    }

    score& state() { return part<score>(*engine->find("score")); }
    haichi& controller() { return part<haichi>(*engine->find("Main Camera")); }
    Object* find(const std::string& name) { return engine->find(name); }
    Object* find_any(const std::string& name) { return engine->find_any(name); }
    bool shown(const std::string& name) {
        Object* o = engine->find_any(name);
        return o && o->active_in_hierarchy();
    }
    int count_objects(const std::string& prefix) {
        int n = 0;
        for (Object* o : engine->all_objects())
            if (o->active_in_hierarchy() && o->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::string text_of(const std::string& name) {
        Object* o = engine->find_any(name);
        Label* l = o ? o->get<Label>() : nullptr;
        return l ? l->text : "<no label>";
    }

    // A jellyfish made from its template and placed, with neither entry started: it stays put
    // until a test moves it.
    Object& jelly(int kind, int number, Vec3 at) {
        Object* made = nullptr;
        {
            Engine::BuildScope scope(*engine);
            made = &engine->instantiate(jellyfish_template(kind));
            made->transform().set_position(at);
        }
        made->set_name(made->name() + catalogue::suffix(number));
        return *made;
    }
    // A component the object must have; a missing one ends the test run loudly.
    template <class T>
    static T& part(Object& o) {
        T* p = o.get<T>();
        if (!p) {
            ADD_FAILURE() << o.name() << " lacks a component";
            std::abort();
        }
        return *p;
    }
    static k_ai1& ai(Object& o) { return part<k_ai1>(o); }

    // Pointer events as the window delivers them.
    void press(Vec2 at) {
        PointerInput& p = engine->pointer();
        p.position = at;
        p.down = true;
        p.held = true;
    }
    void release(Vec2 at) {
        PointerInput& p = engine->pointer();
        p.position = at;
        p.up = true;
        p.held = false;
    }
    // Down in one frame, up `hold_frames` later.
    void tap(Vec2 at = kTankMiddle, int hold_frames = 1) {
        press(at);
        frames(1);
        if (hold_frames > 1) frames(hold_frames - 1);
        release(at);
        frames(1);
    }
    void click(const std::string& name) {
        Object* o = engine->find(name);
        ASSERT_NE(o, nullptr) << name;
        ui->click(*o);
    }

    bool with_ad_controller = false;  // the ad controller beside the state object, as in the game
    std::unique_ptr<Prefs> prefs = make_memory_prefs();
    ManualClock clock{noon()};
    Log log;
    AppSetup setup;
    std::optional<AppContext> app;
    // The running app's engine and pointer dispatch; null while it is stopped.
    Engine* engine = nullptr;
    UiSystem* ui = nullptr;
};

// The zone the process's local time follows, for one test.
class Zone {
public:
    explicit Zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        set(tz);
    }
    ~Zone() {
        if (old_)
            set(old_->c_str());
        else {
            ::unsetenv("TZ");
            ::tzset();
        }
    }
    static void set(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

}  // namespace nl::tests
