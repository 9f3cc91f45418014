// Audio: sources that play a clip once (or in a loop) and a process-wide master volume.
// Clips are made in code and known by name; whether a source is playing follows the clip's
// length on the game clock, the same with or without a sound device.
#pragma once

#include <string>

#include "platform/engine.h"

namespace nl {

// The sound device: the window build mixes real samples, headless runs only keep the volume.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void set_master_volume(float v) = 0;
    virtual float master_volume() const = 0;
    // Length in seconds of a named clip; 0 for an unknown name.
    virtual double clip_length(const std::string& clip) const = 0;
    virtual void play(const std::string& clip, bool loop, float volume, const void* owner) = 0;
    virtual void stop(const void* owner) = 0;
};

// Keeps the volume and knows no clips: every clip lasts `default_length`.
class SilentAudio final : public AudioOutput {
public:
    explicit SilentAudio(double default_length = 0.5) : default_length_(default_length) {}
    void set_master_volume(float v) override { volume_ = v; }
    float master_volume() const override { return volume_; }
    double clip_length(const std::string&) const override { return default_length_; }
    void play(const std::string&, bool, float, const void*) override {}
    void stop(const void*) override {}

private:
    float volume_ = 1.0f;
    double default_length_;
};

class AudioSource : public Component {
public:
    std::string clip;
    bool loop = false;
    float volume = 1.0f;

    void play();
    void stop();
    bool is_playing() const;
    void on_destroy() override { stop(); }

private:
    double started_ = 0.0;
    double length_ = 0.0;
    bool playing_ = false;
};

}  // namespace nl
