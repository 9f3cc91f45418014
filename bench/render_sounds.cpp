// Renders every clip the game registers (effects and music) to 16-bit WAV files, for listening
// and for measuring with sox, and prints how long each took as a ratio of its own length.
//
//   render_sounds OUT_DIR [NAME...]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "art/sounds.h"
#include "platform/audio.h"

namespace {

// Writes the low `bytes` bytes of v, least significant first as WAV needs, whatever the host's
// byte order: 0x1234 in 2 bytes goes out as 34, 12.
void put(std::ofstream& f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool write_wav(const std::string& path, const std::vector<float>& stereo) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto data = static_cast<std::uint32_t>(stereo.size() * 2);
    f.write("RIFF", 4);
    // Counts every byte after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    put(f, 36 + data, 4);
    f.write("WAVEfmt ", 8);
    put(f, 16, 4);
    put(f, 1, 2);  // PCM
    put(f, 2, 2);
    put(f, nl::kAudioRate, 4);
    put(f, nl::kAudioRate * 4, 4);
    put(f, 4, 2);
    put(f, 16, 2);
    f.write("data", 4);
    put(f, data, 4);
    for (float v : stereo) {
        // Clamped before scaling, since a louder sample would wrap in 16 bits: 1.5 becomes 32767,
        // not 49151.
        const long q = std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f);
        // The 16-bit casts keep the two's complement pattern of negative samples: -1 is written as
        // ff ff.
        put(f, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))),
            2);
    }
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_sounds OUT_DIR [NAME...]\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Empty when no names are given, and then every clip is rendered.
    const std::vector<std::string> only(argv + 2, argv + argc);
    nl::ClipLibrary lib;
    nl::art::add_game_clips(lib);
    std::printf("%-8s %8s %10s %12s\n", "clip", "seconds", "render ms", "ms per sec");
    for (nl::ClipId id : lib.all()) {
        const nl::ClipSource& c = lib.source(id);
        if (!only.empty() && std::find(only.begin(), only.end(), c.name) == only.end()) continue;
        const auto t0 = std::chrono::steady_clock::now();
        // Only the rendering falls between the two clock readings; writing the file is not timed.
        const std::vector<float> samples = nl::render_whole(c);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        std::printf("%-8s %8.2f %10.1f %12.2f\n", c.name.c_str(), c.seconds, ms, ms / c.seconds);
        // The stream creates no directories, so OUT_DIR must already exist; the first failure ends
        // the run.
        if (!write_wav(dir + "/" + c.name + ".wav", samples)) {
            std::fprintf(stderr, "cannot write %s/%s.wav\n", dir.c_str(), c.name.c_str());
            return 1;
        }
    }
    return 0;
}
