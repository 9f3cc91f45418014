// A clip's samples as the sound device plays them: stereo interleaved 16-bit, made in place in
// the float buffer they are rendered into, so that a long piece never holds both forms at once.
// The half of the buffer the 16-bit samples leave free goes back to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nl {

class Pcm {
public:
    // Each sample clamped to -1..1 and rounded to the nearest step; an odd count gets a silent
    // last sample, so the frames stay whole.
    explicit Pcm(std::vector<float> samples);

    const std::int16_t* data() const { return reinterpret_cast<const std::int16_t*>(storage_.data()); }
    std::size_t size() const { return size_; }
    std::size_t bytes() const { return size_ * sizeof(std::int16_t); }
    std::int16_t operator[](std::size_t i) const { return data()[i]; }

private:
    std::vector<float> storage_;  // the 16-bit samples live in its first half
    std::size_t size_ = 0;
};

}  // namespace nl
