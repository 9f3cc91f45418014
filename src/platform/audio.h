// Audio: clips registered once by the app, sources that play them once or in a loop, and a
// process-wide master volume. The platform knows no clip of its own: the app registers each one
// with its name, its length and a function that makes its samples, and everything after that
// refers to it by handle. Whether a source is playing follows the clip's length on the game
// clock, the same with or without a sound device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace nl {

// Every clip's samples: stereo, interleaved, at this rate.
inline constexpr int kAudioRate = 44100;

// A registered clip. The empty handle is no clip.
struct ClipId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ClipId&) const = default;
};

// Effects play on their own voices, several at once; music streams, one piece at a time.
enum class ClipKind { effect, music };

// Takes a clip's samples as they are made: `count` of them, stereo interleaved, in -1..1.
using SampleSink = std::function<void(const float* samples, std::size_t count)>;

struct ClipSource {
    std::string name;  // for logs and scripts
    ClipKind kind = ClipKind::effect;
    double seconds = 0.0;  // the length render() gives, known without rendering
    // Makes the clip's samples at kAudioRate and hands them to `take` in order, a block at a
    // time, every block a whole number of frames: a long piece is never held whole while it is
    // made. May run on a worker thread, so it touches nothing shared.
    std::function<void(const SampleSink& take)> render;
    // A key of the code that render() runs (it changes whenever the samples may): a device may
    // keep the samples it made between runs, and trusts them only under the same key. 0: made
    // every run.
    std::uint64_t code_key = 0;
};

// A render for a clip made whole at once (a short effect), handed over as one block.
std::function<void(const SampleSink&)> in_one_block(std::function<std::vector<float>()> make);
// All of a clip's samples at once.
std::vector<float> render_whole(const ClipSource& source);

// The clips of one run. Registration checks what it is given, so that a template asking for a
// clip nobody made fails where it is built, not silently when it plays.
class ClipLibrary {
public:
    // Throws std::invalid_argument for an empty or taken name, no render or no length.
    ClipId add(ClipSource source);
    // Throws std::out_of_range for a name nobody registered.
    ClipId find(std::string_view name) const;
    bool has(std::string_view name) const;
    // Throws std::out_of_range for an unknown handle.
    const ClipSource& source(ClipId id) const;
    std::vector<ClipId> all() const;

private:
    std::vector<ClipSource> clips_;  // handle N is clips_[N - 1]
    std::map<std::string, ClipId, std::less<>> by_name_;
};

// The sound device. The base keeps the clips, the volume and what plays (so that scripts can
// ask for it with or without a device); a device adds the voices.
class AudioOutput {
public:
    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    virtual ~AudioOutput() = default;

    ClipLibrary& clips() { return clips_; }
    const ClipLibrary& clips() const { return clips_; }
    // The app has registered every clip: a device may start making their samples.
    virtual void clips_registered() {}

    // Clamped to 0..1.
    void set_master_volume(float v);
    float master_volume() const { return volume_; }
    // Seconds; 0 for the empty handle. Throws for an unknown one.
    virtual double clip_length(ClipId clip) const;

    // A looping music clip replaces nothing by itself: the game stops the old piece first.
    void play(ClipId clip, bool loop, float volume, const void* owner);
    void stop(const void* owner);

    // What plays, as the script driver reports it: the music clip of the last source that
    // started one and has not stopped, or empty.
    std::string music() const;
    // Names of the clips started since the last call, in order.
    std::vector<std::string> take_started();

protected:
    virtual void start_voice(ClipId clip, const ClipSource& source, bool loop, float volume,
                             const void* owner) = 0;
    virtual void stop_voice(const void* owner) = 0;
    virtual void apply_master_volume(float /*v*/) {}

private:
    ClipLibrary clips_;
    float volume_ = 1.0f;
    std::vector<std::pair<const void*, ClipId>> music_;  // in the order they started
    std::vector<std::string> started_;
};

// No device: the clips' lengths, the volume and what plays, but no sound. Headless runs and any
// window whose sound device does not open use this one. A fixed length, when given, replaces
// every clip's own (tests that time one-shot instances).
class SilentAudio final : public AudioOutput {
public:
    SilentAudio() = default;
    explicit SilentAudio(double fixed_length) : fixed_length_(fixed_length) {}
    double clip_length(ClipId clip) const override;

protected:
    void start_voice(ClipId, const ClipSource&, bool, float, const void*) override {}
    void stop_voice(const void*) override {}

private:
    std::optional<double> fixed_length_;
};

class AudioSource : public Component {
public:
    ClipId clip;
    bool loop = false;
    float volume = 1.0f;
    // Starts when the object is first active (music templates).
    bool play_on_create = false;

    void play();
    void stop();
    bool is_playing() const;
    void on_create() override;
    void on_destroy() override { stop(); }

private:
    double started_ = 0.0;
    double length_ = 0.0;
    bool playing_ = false;
};

}  // namespace nl
