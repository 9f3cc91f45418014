#include "platform/audio.h"

#include "platform/device.h"

namespace nl {

void AudioSource::play() {
    AudioOutput* out = engine().device().audio;
    length_ = out ? out->clip_length(clip) : 0.0;
    started_ = engine().time();
    playing_ = true;
    if (out) out->play(clip, loop, volume, this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (AudioOutput* out = engine().device().audio) out->stop(this);
}

bool AudioSource::is_playing() const {
    if (!playing_) return false;
    if (loop) return true;
    return engine().time() - started_ < length_;
}

}  // namespace nl
