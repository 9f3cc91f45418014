/*
 * Builds one run of the game around a caller's store and takes it down again. The device is filled
 * in before the engine is made from it, and the ad networks follow because they need the engine.
 * Frames then advance by 1/60 s, and the class-wide score state is cleared at both ends so that
 * runs do not mix.
 */
#include "test_support.h"

#include "scenes/scenes.h"
#include "state/score.h"

namespace nl::tests {

GameRun::GameRun(Prefs& store, std::string lang, const ads::SimulatedSettings& ad_settings)
    : language(std::move(lang)) {
    score::reset_class_state();
    device.clock = &clock;
    device.log = &log;
    register_game_clips(audio);
    device.audio = &audio;
    device.system_language = [this] { return language; };
    device.network_reachable = [] { return true; };
    device.open_url = [](const std::string&) {};
    engine = std::make_unique<Engine>(store, device);
    engine->set_capture_framerate(60);
    networks = ads::make_simulated_networks(*engine, ad_settings);
    device.ads = networks.get();
}

GameRun::~GameRun() {
    // The ads go after the objects that hold them, and before the engine they draw in.
    engine->shutdown();
    device.ads = nullptr;
    networks.reset();
    engine.reset();
    score::reset_class_state();
}

void GameRun::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine->frame(1.0 / 60.0);
}

bool GameRun::run_until_scene(const std::string& scene, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        // Looks before each frame, so a scene already active costs none.
        if (engine->active_scene() == scene) return true;
        engine->frame(1.0 / 60.0);
    }
    return engine->active_scene() == scene;
}

}  // namespace nl::tests
