// The game's sound effects, synthesised in code: soft bubbles, water and chimes. Mono samples
// in -1..1; the same every run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace nl::art {

inline constexpr int kSoundRate = 44100;
// What a clip of unknown name lasts on the game clock.
inline constexpr double kUnknownClipSeconds = 0.5;

struct Sound {
    std::vector<float> samples;  // mono at kSoundRate
    double seconds() const { return static_cast<double>(samples.size()) / kSoundRate; }
};

// Clip names: "tap" (a soft bubble), "water" (a swoosh), "open" and "close" (rising and
// falling chimes), "feed" (a sprinkle of small bubbles); "bubble", "swoosh" and "chime" are
// other names for tap, water and open. nullptr for any other name.
const Sound* find_sound(std::string_view name);
// The clip's length in seconds; kUnknownClipSeconds for a name with no sound.
double sound_length(std::string_view name);
std::vector<std::string> sound_names();

// No sound device, but the clips' real lengths, so that a one-shot sound lasts as long with a
// window as without one.
class SilentClips final : public AudioOutput {
public:
    void set_master_volume(float v) override { volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    float master_volume() const override { return volume_; }
    double clip_length(const std::string& clip) const override { return sound_length(clip); }
    void play(const std::string&, bool, float, const void*) override {}
    void stop(const void*) override {}

private:
    float volume_ = 1.0f;
};

}  // namespace nl::art
