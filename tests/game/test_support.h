// A small harness for game-component tests: an engine on a store, a device with a manual
// clock, a log, silent audio and a system language that the test can change.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/simulated_ads.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace nl::tests {

// Passes everything to another store and records every write in order.
class RecordingPrefs final : public Prefs {
public:
    struct Write {
        std::string key;
        bool is_int = false;
        std::int32_t int_value = 0;
        std::string text_value;
        bool operator==(const Write&) const = default;
    };
    explicit RecordingPrefs(Prefs& inner) : inner_(inner) {}
    std::int32_t get_int(std::string_view key) const override { return inner_.get_int(key); }
    void set_int(std::string_view key, std::int32_t v) override {
        writes.push_back({std::string(key), true, v, {}});
        inner_.set_int(key, v);
    }
    std::string get_text(std::string_view key) const override { return inner_.get_text(key); }
    void set_text(std::string_view key, std::string_view v) override {
        writes.push_back({std::string(key), false, 0, std::string(v)});
        inner_.set_text(key, v);
    }
    bool has(std::string_view key) const override { return inner_.has(key); }
    std::vector<Entry> entries() const override { return inner_.entries(); }

    std::vector<Write> writes;

private:
    Prefs& inner_;
};

// One run of the game on a store that outlives it, so a test can start the game again. The ad
// networks are the simulated ones, with the settings given.
struct GameRun {
    explicit GameRun(Prefs& store, std::string language = "English",
                     const ads::SimulatedSettings& ad_settings = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void frames(int n);
    // Runs frames until `scene` is active; false after `max_frames`.
    bool run_until_scene(const std::string& scene, int max_frames = 600);

    ManualClock clock;
    Log log;
    SilentAudio audio;
    std::string language;
    Device device;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ads::Networks> networks;
};

}  // namespace nl::tests
