/*
 * Synthesises short sound effects as float samples and hands them, with the music, to the clip
 * library. Each effect is a table row whose function mixes bubbles, bells and filtered noise into
 * one mono buffer. The generators add to what is already there, so they can overlap in time, and
 * the buffer has to start zeroed. The finished mix is then faded, scaled to the row's peak and
 * doubled to stereo.
 */
#include "art/sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/music.h"
#include "art/synth.h"

namespace nl::art {

namespace {

using synth::kPi;
using synth::Noise;
using synth::sine;

// Truncates to whole samples, so a clip can be up to one sample shorter than its nominal seconds.
std::size_t frames(double seconds) {
    return static_cast<std::size_t>(seconds * kAudioRate);
}

// A bubble: a sine whose pitch rises as it closes, with a soft start and a quick decay.
void add_bubble(std::vector<float>& out, double at, double f0, double rise, double decay,
                float gain) {
    const std::size_t start = frames(at);
    double phase = 0.0;
    // After six decay times the envelope is down to exp(-6), about 0.0025, so stopping there
    // leaves no audible click.
    const std::size_t n = frames(decay * 6.0);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kAudioRate;
        // Phase is summed in cycles because the pitch changes; f0 * t with a moving pitch would
        // bend the tone wrongly. With f0 520, rise 1.3 and decay 0.035, the pitch reaches 520 *
        // 2.3 = 1196 Hz after 0.035 s.
        phase += f0 * (1.0 + rise * t / decay) / kAudioRate;
        const double attack = synth::ease(t / 0.006);
        out[start + i] += gain * static_cast<float>(attack * std::exp(-t / decay) * sine(phase));
    }
}

// A soft bell: a few partials with long, gentle decays; the upper ones fade first.
void add_bell(std::vector<float>& out, double at, double f, float gain) {
    // Each row is a frequency ratio, a level and a decay time in seconds.
    static constexpr double kPartials[][3] = {
        {1.0, 1.0, 0.55}, {2.0, 0.28, 0.3}, {3.0, 0.08, 0.16}, {4.01, 0.04, 0.1}};
    const std::size_t start = frames(at);
    // Rings to the end of the buffer: the fundamental is still at about 0.23 after 0.8 s, so the
    // closing fade in finish() is what silences it.
    for (std::size_t i = start; i < out.size(); ++i) {
        const double t = static_cast<double>(i - start) / kAudioRate;
        double s = 0.0;
        for (const auto& p : kPartials)
            s += p[1] * std::exp(-t / p[2]) * sine(f * p[0] * t);
        out[i] += gain * static_cast<float>(synth::ease(t / 0.008) * s);
    }
}

// Noise through a band-pass filter whose centre swells and fades: moving water.
void add_swoosh(std::vector<float>& out, double at, double length, double low_hz, double high_hz,
                float gain) {
    Noise noise;
    double low = 0.0, band = 0.0;
    const std::size_t start = frames(at);
    const std::size_t n = frames(length);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        // The power below 1 moves the peak forward, to about 37% of the length, giving a quick
        // swell and a slower ebb.
        const double env = std::sin(kPi * std::pow(t, 0.7));
        const double cutoff = low_hz + (high_hz - low_hz) * env;
        const double k = 2.0 * std::sin(kPi * cutoff / kAudioRate);
        // A state-variable filter: the band output is softer than plain low-passed noise.
        low += k * band;
        // Uses the low value just updated and the band value from the previous sample; the 0.6
        // damps the resonance, and a smaller factor would ring more.
        const double high = noise.next() - low - 0.6 * band;
        band += k * high;
        out[start + i] += gain * static_cast<float>(env * env * band);
    }
}

// Walks backwards from the last sample, which is multiplied by 0. An empty buffer gives n = 0, so
// the division is never reached.
void fade_out(std::vector<float>& s, double seconds) {
    const std::size_t n = std::min(s.size(), frames(seconds));
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(synth::ease(static_cast<double>(i) / n));
}

// Mono to stereo at `peak`, ending in silence.
std::vector<float> finish(std::vector<float> mono, float peak) {
    fade_out(mono, 0.03);
    float m = 0.0f;
    for (float v : mono)
        m = std::max(m, std::abs(v));
    // Measured after the fade, so the loudest remaining sample lands on `peak`. Gains inside an
    // effect therefore only set the balance between its parts. A silent buffer stays silent
    // instead of dividing by zero.
    const float g = m > 0.0f ? peak / m : 0.0f;
    std::vector<float> out(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        out[2 * i] = out[2 * i + 1] = mono[i] * g;
    return out;
}

struct Effect {
    const char* name;
    double seconds;
    float peak;
    std::function<void(std::vector<float>&)> make;
};

const std::vector<Effect>& effects() {
    static const std::vector<Effect> table = {
        {"tap", 0.3, 0.5f,
         [](std::vector<float>& s) {
             add_bubble(s, 0.0, 520.0, 1.3, 0.035, 1.0f);
             add_bubble(s, 0.06, 880.0, 1.0, 0.02, 0.3f);
         }},
        {"water", 0.9, 0.45f,
         [](std::vector<float>& s) {
             add_swoosh(s, 0.0, 0.85, 300.0, 1500.0, 1.0f);
             add_bubble(s, 0.55, 700.0, 1.2, 0.02, 0.25f);
             add_bubble(s, 0.68, 950.0, 1.0, 0.015, 0.18f);
         }},
        // Open rises a fifth, close falls it; both in the music's key of F.
        {"open", 0.8, 0.4f,
         [](std::vector<float>& s) {
             add_bell(s, 0.0, synth::midi_hz(72), 0.6f);
             add_bell(s, 0.09, synth::midi_hz(79), 0.45f);
         }},
        {"close", 0.8, 0.4f,
         [](std::vector<float>& s) {
             add_bell(s, 0.0, synth::midi_hz(79), 0.45f);
             add_bell(s, 0.09, synth::midi_hz(72), 0.6f);
         }},
        // A low plop as the jellyfish breaks the surface, then a short wash and two bubbles.
        {"drop", 0.9, 0.45f,
         [](std::vector<float>& s) {
             add_bubble(s, 0.0, 220.0, 1.6, 0.05, 1.0f);
             add_swoosh(s, 0.04, 0.6, 250.0, 900.0, 0.8f);
             add_bubble(s, 0.35, 640.0, 1.1, 0.02, 0.25f);
             add_bubble(s, 0.5, 820.0, 1.0, 0.015, 0.18f);
         }},
        {"feed", 0.6, 0.4f,
         [](std::vector<float>& s) {
             const double times[] = {0.0, 0.07, 0.12, 0.2, 0.26, 0.35};
             const double pitches[] = {900.0, 1200.0, 760.0, 1400.0, 1000.0, 1250.0};
             // The two arrays are paired by index, and the bound must match their length. Each
             // bubble lasts 6 * 0.018 = 0.108 s, so neighbours overlap and the last ends near 0.46
             // s, within the 0.6 s clip.
             for (int i = 0; i < 6; ++i)
                 add_bubble(s, times[i], pitches[i], 1.1, 0.018, 0.5f);
         }},
    };
    return table;
}

}  // namespace

std::vector<ClipSource> effect_clips() {
    std::vector<ClipSource> out;
    for (const Effect& e : effects()) {
        // The length is computed back from the truncated frame count, so it matches the rendered
        // samples exactly.
        out.push_back(ClipSource{e.name, ClipKind::effect,
                                 static_cast<double>(frames(e.seconds)) / kAudioRate,
                                 in_one_block([e] {
                                     std::vector<float> mono(frames(e.seconds), 0.0f);
                                     e.make(mono);
                                     return finish(std::move(mono), e.peak);
                                 })});
    }
    return out;
}

void add_game_clips(ClipLibrary& library) {
    for (ClipSource& c : effect_clips())
        library.add(std::move(c));
    for (ClipSource& c : music_clips())
        library.add(std::move(c));
}

}  // namespace nl::art
