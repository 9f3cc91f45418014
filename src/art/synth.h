// Small building blocks of the sounds and the music: a table sine, a fixed noise source, equal
// temperament and soft envelopes. Everything is deterministic, so every run sounds the same.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace nl::art::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// sin(2 pi x) from a table with linear interpolation: far cheaper than std::sin per sample and
// clean to about -100 dB.
inline float sine(double cycles) {
    constexpr int kSize = 4096;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSize));
        return t;
    }();
    const double x = (cycles - std::floor(cycles)) * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    const float a = table[static_cast<std::size_t>(i)];
    return a + (table[static_cast<std::size_t>(i) + 1] - a) * f;
}

// A sine oscillator of fixed frequency turned by one rotation per sample: the cheapest steady
// partial. Call renormalize() every few hundred samples to hold its amplitude at 1.
class Phasor {
public:
    Phasor(double hz, double phase_cycles, double rate)
        : c_(std::cos(kTwoPi * phase_cycles)),
          s_(std::sin(kTwoPi * phase_cycles)),
          dc_(std::cos(kTwoPi * hz / rate)),
          ds_(std::sin(kTwoPi * hz / rate)) {}
    double next() {
        const double out = s_;
        const double c = c_ * dc_ - s_ * ds_;
        s_ = s_ * dc_ + c_ * ds_;
        c_ = c;
        return out;
    }
    void renormalize() {
        const double k = 1.5 - 0.5 * (c_ * c_ + s_ * s_);
        c_ *= k;
        s_ *= k;
    }

private:
    double c_, s_, dc_, ds_;
};

// A fixed pseudo-random source: white noise in -1..1 and draws in a range.
class Noise {
public:
    explicit Noise(std::uint64_t seed = 0x853c49e6748fea9bull) : state_(seed) {}
    float next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(static_cast<double>(state_ >> 11) / 9007199254740992.0 * 2.0 -
                                  1.0);
    }
    double uniform(double a, double b) { return a + (b - a) * (next() * 0.5 + 0.5); }
    // a to b - 1
    int pick(int a, int b) {
        const int n = b - a;
        const int k = static_cast<int>((next() * 0.5 + 0.5) * n);
        return a + (k >= n ? n - 1 : k);
    }

private:
    std::uint64_t state_;
};

// Equal temperament, A4 = 440 Hz = MIDI note 69.
inline double midi_hz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// 0 -> 1 along a half cosine: a fade with no corner at either end.
inline double ease(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * sine(0.5 * x + 0.25);
}

}  // namespace nl::art::synth
