// A clip's samples as the sound device plays them: stereo interleaved 16-bit, converted from the
// floats a clip is made in as they arrive, a block at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nl {

// Each sample clamped to -1..1 and rounded to the nearest step.
void to_pcm16(const float* in, std::size_t count, std::int16_t* out);

class Pcm {
public:
    Pcm() = default;
    // A whole clip at once.
    explicit Pcm(const std::vector<float>& samples);

    void reserve(std::size_t samples) { samples_.reserve(samples); }
    void append(const float* samples, std::size_t count);
    // The clip is whole: an odd count gets a silent last sample, so the frames stay whole.
    void finish();

    const std::int16_t* data() const { return samples_.data(); }
    std::size_t size() const { return samples_.size(); }
    std::size_t bytes() const { return samples_.size() * sizeof(std::int16_t); }
    std::int16_t operator[](std::size_t i) const { return samples_[i]; }

private:
    std::vector<std::int16_t> samples_;
};

}  // namespace nl
