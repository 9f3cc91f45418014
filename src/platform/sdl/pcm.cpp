/*
 * Converts float samples to 16-bit ones and gathers them block by block, with finish() called
 * after the last append().
 */
#include "platform/sdl/pcm.h"

#include <algorithm>
#include <cmath>

namespace nl {

void to_pcm16(const float* in, std::size_t count, std::int16_t* out) {
    // Full scale is 32767 both ways: -1 gives -32767, and 0.5 gives 16383.5, which rounds to
    // 16384.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(in[i], -1.0f, 1.0f) * 32767.0f));
}

Pcm::Pcm(const std::vector<float>& samples) {
    reserve(samples.size() + samples.size() % 2);
    append(samples.data(), samples.size());
    finish();
}

void Pcm::append(const float* samples, std::size_t count) {
    const std::size_t at = samples_.size();
    samples_.resize(at + count);
    to_pcm16(samples, count, samples_.data() + at);
}

void Pcm::finish() {
    if (samples_.size() % 2) samples_.push_back(0);
}

}  // namespace nl
