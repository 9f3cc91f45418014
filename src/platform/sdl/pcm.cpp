#include "platform/sdl/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace nl {

namespace {

// The whole pages between `from` and `to` are not read again while the buffer lives: the
// system may take them back (touched again, they read as zero).
void release_pages(unsigned char* from, unsigned char* to) {
#if defined(__unix__)
    const long size = sysconf(_SC_PAGESIZE);
    if (size <= 0) return;
    const auto page = static_cast<std::uintptr_t>(size);
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(to) / page * page;
    if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}

}  // namespace

Pcm::Pcm(std::vector<float> samples) : storage_(std::move(samples)) {
    const std::size_t n = storage_.size();
    auto* bytes = reinterpret_cast<unsigned char*>(storage_.data());
    // Sample i moves from byte 4i to byte 2i: each write lands on floats already read.
    for (std::size_t i = 0; i < n; ++i) {
        float v = 0.0f;
        std::memcpy(&v, bytes + i * sizeof(float), sizeof v);
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        std::memcpy(bytes + i * sizeof s, &s, sizeof s);
    }
    size_ = n;
    if (size_ % 2) {  // room for it: a float is two samples wide
        const std::int16_t silent = 0;
        std::memcpy(bytes + size_ * sizeof silent, &silent, sizeof silent);
        ++size_;
    }
    release_pages(bytes + this->bytes(), bytes + n * sizeof(float));
}

}  // namespace nl
