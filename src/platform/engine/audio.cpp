/*
 * Keeps a registry of sound clips and plays them through an output whose actual voices are left to
 * start_voice and stop_voice. A clip is registered under a unique name and from then on goes by a
 * numeric handle, which the output resolves back to the clip's samples, length and kind.
 * AudioSource passes itself as the owner key, so starting or stopping one source leaves the
 * others' voices alone. It judges whether it is still playing from engine time, not from the
 * output.
 */
#include "platform/audio.h"

#include <algorithm>
#include <stdexcept>

#include "platform/device.h"

namespace nl {

std::function<void(const SampleSink&)> in_one_block(std::function<std::vector<float>()> make) {
    return [make = std::move(make)](const SampleSink& take) {
        // Made afresh on every call and freed on return, so a sink must copy what it wants to
        // keep, as render_whole does.
        const std::vector<float> samples = make();
        take(samples.data(), samples.size());
    };
}

std::vector<float> render_whole(const ClipSource& source) {
    std::vector<float> out;
    source.render([&out](const float* samples, std::size_t count) {
        out.insert(out.end(), samples, samples + count);
    });
    return out;
}

ClipId ClipLibrary::add(ClipSource source) {
    if (source.name.empty()) throw std::invalid_argument("a clip needs a name");
    if (has(source.name)) throw std::invalid_argument("clip \"" + source.name + "\" registered twice");
    if (!source.render) throw std::invalid_argument("clip \"" + source.name + "\" has no samples");
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(source.seconds > 0.0))
        throw std::invalid_argument("clip \"" + source.name + "\" has no length");
    clips_.push_back(std::move(source));
    // Taken after the push, so the first clip gets handle 1 and 0 never names a clip; source()
    // subtracts the 1 again.
    const ClipId id{static_cast<std::uint32_t>(clips_.size())};
    by_name_.emplace(clips_.back().name, id);
    return id;
}

ClipId ClipLibrary::find(std::string_view name) const {
    const auto it = by_name_.find(name);
    if (it == by_name_.end())
        throw std::out_of_range("no clip \"" + std::string(name) + "\" is registered");
    return it->second;
}

bool ClipLibrary::has(std::string_view name) const {
    return by_name_.find(name) != by_name_.end();
}

const ClipSource& ClipLibrary::source(ClipId id) const {
    if (id.value == 0 || id.value > clips_.size())
        throw std::out_of_range("no clip has the handle " + std::to_string(id.value));
    return clips_[id.value - 1];
}

std::vector<ClipId> ClipLibrary::all() const {
    std::vector<ClipId> out;
    for (std::uint32_t i = 1; i <= clips_.size(); ++i)
        out.push_back(ClipId{i});
    return out;
}

void AudioOutput::set_master_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    apply_master_volume(volume_);
}

double AudioOutput::clip_length(ClipId clip) const {
    return clip ? clips_.source(clip).seconds : 0.0;
}

void AudioOutput::play(ClipId clip, bool loop, float volume, const void* owner) {
    if (!clip) return;
    const ClipSource& source = clips_.source(clip);
    // Must come before the music entry is added, since stop() erases every entry of this owner.
    stop(owner);  // a source plays one clip at a time
    started_.push_back(source.name);
    if (source.kind == ClipKind::music && loop) music_.emplace_back(owner, clip);
    start_voice(clip, source, loop, std::clamp(volume, 0.0f, 1.0f), owner);
}

void AudioOutput::stop(const void* owner) {
    std::erase_if(music_, [owner](const auto& m) { return m.first == owner; });
    stop_voice(owner);
}

std::string AudioOutput::music() const {
    // The latest looping music still listed wins; when its owner stops, the one started before it
    // is reported again.
    return music_.empty() ? std::string() : clips_.source(music_.back().second).name;
}

std::vector<std::string> AudioOutput::take_started() {
    std::vector<std::string> out;
    out.swap(started_);
    return out;
}

double SilentAudio::clip_length(ClipId clip) const {
    if (clip && fixed_length_) {
        clips().source(clip);  // still an error for an unknown handle
        return *fixed_length_;
    }
    return AudioOutput::clip_length(clip);
}

void AudioSource::on_create() {
    if (play_on_create) play();
}

void AudioSource::play() {
    AudioOutput* out = engine().device().audio;
    // Without an output the length is 0, so a clip that does not loop counts as finished at once.
    length_ = out ? out->clip_length(clip) : 0.0;
    started_ = engine().time();
    playing_ = static_cast<bool>(clip);
    if (out && clip) out->play(clip, loop, volume, this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (AudioOutput* out = engine().device().audio) out->stop(this);
}

bool AudioSource::is_playing() const {
    if (!playing_) return false;
    if (loop) return true;
    // A 2.5 s clip started at time 10 plays until 12.5, where this turns false.
    return engine().time() - started_ < length_;
}

}  // namespace nl
