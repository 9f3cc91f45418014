#include "art/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace nl::art {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A fixed noise source so that every run sounds the same.
class Noise {
public:
    float next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(static_cast<double>(state_ >> 11) / 9007199254740992.0 * 2.0 -
                                  1.0);
    }

private:
    std::uint64_t state_ = 0x853c49e6748fea9bull;
};

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kSoundRate), 0.0f);
}

// A bubble: a sine whose pitch rises as it closes, with a quick decay.
void add_bubble(std::vector<float>& out, double at, double f0, double rise, double decay,
                float gain) {
    const auto start = static_cast<std::size_t>(at * kSoundRate);
    double phase = 0.0;
    const auto n = static_cast<std::size_t>(decay * 6.0 * kSoundRate);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const double f = f0 * (1.0 + rise * t / decay);
        phase += kTwoPi * f / kSoundRate;
        const double attack = std::min(1.0, t / 0.004);
        out[start + i] +=
            gain * static_cast<float>(attack * std::exp(-t / decay) * std::sin(phase));
    }
}

// A soft bell: a few inharmonic partials with long, gentle decays.
void add_bell(std::vector<float>& out, double at, double f, float gain) {
    static constexpr double kPartials[][3] = {
        {1.0, 1.0, 0.55}, {2.01, 0.35, 0.3}, {3.02, 0.12, 0.18}, {4.2, 0.06, 0.12}};
    const auto start = static_cast<std::size_t>(at * kSoundRate);
    for (std::size_t i = start; i < out.size(); ++i) {
        const double t = static_cast<double>(i - start) / kSoundRate;
        const double attack = std::min(1.0, t / 0.006);
        double s = 0.0;
        for (const auto& p : kPartials)
            s += p[1] * std::exp(-t / p[2]) * std::sin(kTwoPi * f * p[0] * t);
        out[i] += gain * static_cast<float>(attack * s);
    }
}

// Noise through a low-pass filter whose cut-off swells and fades: moving water.
void add_swoosh(std::vector<float>& out, double length, float gain) {
    Noise noise;
    double low = 0.0, band = 0.0;
    const auto n = std::min(out.size(), static_cast<std::size_t>(length * kSoundRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double env = std::sin(3.14159265 * std::pow(t, 0.7));
        const double cutoff = 300.0 + 1500.0 * env;
        const double k = 2.0 * std::sin(3.14159265 * cutoff / kSoundRate);
        // A state-variable filter: the band output is softer than plain low-passed noise.
        low += k * band;
        const double high = noise.next() - low - 0.6 * band;
        band += k * high;
        out[i] += gain * static_cast<float>(env * env * band);
    }
}

void fade_out(std::vector<float>& s, double seconds) {
    const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * kSoundRate));
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s)
        m = std::max(m, std::abs(v));
    if (m <= 0.0f) return;
    for (float& v : s)
        v *= peak / m;
}

Sound make(std::vector<float> samples, float peak) {
    fade_out(samples, 0.02);
    normalise(samples, peak);
    return Sound{std::move(samples)};
}

std::map<std::string, Sound, std::less<>> build() {
    std::map<std::string, Sound, std::less<>> m;

    auto tap = silence(0.28);
    add_bubble(tap, 0.0, 520.0, 1.3, 0.035, 1.0f);
    add_bubble(tap, 0.06, 880.0, 1.0, 0.02, 0.35f);
    m["tap"] = make(std::move(tap), 0.5f);

    auto water = silence(0.9);
    add_swoosh(water, 0.85, 1.0f);
    add_bubble(water, 0.55, 700.0, 1.2, 0.02, 0.25f);
    add_bubble(water, 0.68, 950.0, 1.0, 0.015, 0.18f);
    m["water"] = make(std::move(water), 0.45f);

    // Open rises a fifth, close falls it; both in the same soft key.
    auto open = silence(0.75);
    add_bell(open, 0.0, 784.0, 0.6f);
    add_bell(open, 0.09, 1174.7, 0.5f);
    m["open"] = make(std::move(open), 0.4f);

    auto close = silence(0.75);
    add_bell(close, 0.0, 1174.7, 0.5f);
    add_bell(close, 0.09, 784.0, 0.6f);
    m["close"] = make(std::move(close), 0.4f);

    auto feed = silence(0.6);
    const double times[] = {0.0, 0.07, 0.12, 0.2, 0.26, 0.35};
    const double pitches[] = {900.0, 1200.0, 760.0, 1400.0, 1000.0, 1250.0};
    for (int i = 0; i < 6; ++i)
        add_bubble(feed, times[i], pitches[i], 1.1, 0.018, 0.5f);
    m["feed"] = make(std::move(feed), 0.4f);

    m["bubble"] = m["tap"];
    m["swoosh"] = m["water"];
    m["chime"] = m["open"];
    return m;
}

const std::map<std::string, Sound, std::less<>>& sounds() {
    static const auto table = build();
    return table;
}

}  // namespace

const Sound* find_sound(std::string_view name) {
    const auto it = sounds().find(name);
    return it == sounds().end() ? nullptr : &it->second;
}

double sound_length(std::string_view name) {
    const Sound* s = find_sound(name);
    return s ? s->seconds() : kUnknownClipSeconds;
}

std::vector<std::string> sound_names() {
    std::vector<std::string> out;
    for (const auto& [name, s] : sounds())
        out.push_back(name);
    return out;
}

}  // namespace nl::art
