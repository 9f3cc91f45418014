// The real game in a bench window: a store in memory that the caller fills before open(), a
// wall clock that moves 1/60 s a frame, the engine with its UI and physics, and the window.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "state/score.h"

namespace nl::bench {

class GameInWindow {
public:
    GameInWindow(std::string language, std::unique_ptr<AudioOutput> audio)
        : prefs_(make_memory_prefs()),
          clock_(ticks_from_civil(CivilTime{2026, 5, 1, 12, 0, 0})),
          audio_(std::move(audio)) {
        device_.clock = &clock_;
        device_.log = &log_;
        device_.audio = audio_.get();
        device_.system_language = [language] { return language; };
        device_.network_reachable = [] { return false; };
        device_.open_url = [](const std::string&) {};
    }
    GameInWindow(const GameInWindow&) = delete;
    GameInWindow& operator=(const GameInWindow&) = delete;

    ~GameInWindow() {
        if (engine_) engine_->shutdown();
        if (engine_) engine_->set_renderer(nullptr);
        display_.reset();
        if (engine_) engine_->set_physics(nullptr);
        world_.reset();
        engine_.reset();
        score::reset_class_state();
    }

    Prefs& prefs() { return *prefs_; }

    // Opens the window and starts the game on its first scene; false (and says why) on failure.
    bool open(const char* who, int width, int height) {
        engine_ = std::make_unique<Engine>(*prefs_, device_);
        ui_ = std::make_unique<UiSystem>(*engine_);
        engine_->set_input_system(ui_.get());
        world_ = PhysicsWorld::create(*engine_);
        engine_->set_physics(world_.get());
        DisplayOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        std::string error;
        display_ = open_sdl_display(*engine_, *ui_, options, error);
        if (!display_) {
            std::fprintf(stderr, "%s: %s\n", who, error.c_str());
            return false;
        }
        engine_->set_renderer(display_.get());
        register_game_scenes(*engine_);
        engine_->load_scene_now(engine_->first_scene());
        return true;
    }

    // One frame: the window's events, then `input` (a scripted pointer, say), then the game.
    void frame(const std::function<void(Engine&)>& input = nullptr) {
        display_->poll_events();
        if (input) input(*engine_);
        clock_.advance(kTicksPerSecond / 60);
        engine_->frame(1.0 / 60.0);
        display_->present();
    }

    // Active objects whose name begins with `prefix`.
    int count_active(std::string_view prefix) const {
        int n = 0;
        for (Object* o : engine_->all_objects())
            if (o->active_in_hierarchy() && o->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    Engine& engine() { return *engine_; }
    Display& display() { return *display_; }

private:
    std::unique_ptr<Prefs> prefs_;
    ManualClock clock_;
    Log log_;
    std::unique_ptr<AudioOutput> audio_;
    Device device_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<Display> display_;
};

}  // namespace nl::bench
