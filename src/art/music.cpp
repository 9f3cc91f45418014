// The pieces are written as lists of notes on a circular timeline: a piece is a whole number of
// bars, and anything that sounds past its end (a note's release, an echo, the reverb's tail)
// carries on at its start, so the loop has no seam. Long drones use frequencies with a whole
// number of cycles in the piece.
//
// A piece is played, never held: its score is a list of voices, each made a block at a time
// while it sounds, and the effects work on those blocks as they pass. Making a piece costs a
// few blocks and the effects' delay lines, however long it is. The effects' state at the loop's
// start is the one they have at its end: the piece is played from a little before its end (as
// long as the effects take to forget what they heard) before its samples are handed out, at a
// level set for it beforehand, so that one pass makes it.
//
// Section index
//   Instruments      pad, plucked partials (music box, bell, kalimba), electric piano, strings,
//                    bass, drone and water: each a voice that makes its samples in order
//   Effects          reverb, echo and filters, each working on the stereo blocks as they pass
//   Score            the voices on the circular timeline, played through the effects
//   Melodies         chord-led lines that move by step and land on chord tones
//   Pieces           bgm1 .. bgm8
#include "art/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "art/music_key.h"
#include "art/synth.h"

namespace nl::art {

namespace {

using synth::ease;
using synth::midi_hz;
using synth::Noise;
using synth::sine;

std::size_t frames(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kAudioRate));
}

// What the voices and the effects make at a time.
constexpr std::size_t kBlockFrames = 2048;

// ---------------------------------------------------------------------------------------------
// Instruments. Each is one mono note from its first sample: size() samples long, and fill()
// makes the next ones. A voice is made afresh (copied from the score) each time it sounds.

// The sustained part of a note: rises over `attack`, holds until `length`, then falls over
// `release` (both along half cosines).
double swell(double t, double attack, double length, double release) {
    if (t < length) return ease(t / attack);
    return ease(std::min(length, attack) / attack) * (1.0 - ease((t - length) / release));
}

// A warm pad: a few soft harmonics, each a pair of slightly detuned partials, with a slow
// shimmer. Upper harmonics are left out as the note rises, so it never gets bright.
class Pad {
public:
    Pad(double note, double length, double attack, double release, Noise& rng, int harmonics = 4)
        : length_(length), attack_(attack), release_(release), size_(frames(length + release)) {
        const double f = midi_hz(note);
        for (int h = 1; h <= harmonics; ++h) {
            if (f * h > 2400.0) break;
            const float amp = static_cast<float>(0.5 * std::pow(h, -1.7));
            for (double cents : {-6.0, 5.0})
                partials_.push_back({amp, synth::Phasor(f * h * std::pow(2.0, cents / 1200.0),
                                                        rng.uniform(0, 1), kAudioRate)});
        }
        shimmer_ = rng.uniform(0.07, 0.15);
    }
    std::size_t size() const { return size_; }
    void fill(float* out, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n, ++i_) {
            float v = 0.0f;
            for (Partial& p : partials_) {
                v += p.amp * static_cast<float>(p.phasor.next());
                if ((i_ & 255) == 0) p.phasor.renormalize();
            }
            const double t = static_cast<double>(i_) / kAudioRate;
            out[n] = v * static_cast<float>(swell(t, attack_, length_, release_) *
                                            (0.85 + 0.15 * sine(shimmer_ * t)));
        }
    }

private:
    struct Partial {
        float amp;
        synth::Phasor phasor;
    };
    double length_, attack_, release_, shimmer_ = 0.0;
    std::size_t size_, i_ = 0;
    std::vector<Partial> partials_;
};

struct Partial {
    double ratio, amp, decay;
};

// A struck or plucked note: partials that each die away at their own rate, a softened attack
// and a fade at the end, so nothing starts or stops with a corner.
class Struck {
public:
    Struck(double note, const std::vector<Partial>& partials, double attack, double longest) {
        const double f = midi_hz(note);
        double tail = 0.0;
        for (const Partial& p : partials)
            tail = std::max(tail, p.decay * 6.0);
        size_ = frames(std::min(tail, longest));
        for (const Partial& p : partials) {
            if (f * p.ratio > 9000.0) continue;
            tones_.push_back({f * p.ratio,
                              static_cast<float>(std::exp(-1.0 / (p.decay * kAudioRate))),
                              static_cast<float>(p.amp)});
        }
        attack_ = frames(attack);
        fade_ = std::min(size_, frames(0.3));
    }
    std::size_t size() const { return size_; }
    void fill(float* out, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n, ++i_) {
            float v = 0.0f;
            for (Tone& tone : tones_) {
                v += tone.env * sine(tone.hz * static_cast<double>(i_) / kAudioRate);
                tone.env *= tone.fall;
            }
            if (i_ < attack_) v *= static_cast<float>(ease(static_cast<double>(i_) / attack_));
            if (i_ + fade_ >= size_)
                v *= static_cast<float>(ease(static_cast<double>(size_ - 1 - i_) / fade_));
            out[n] = v;
        }
    }

private:
    struct Tone {
        double hz;
        float fall, env;
    };
    std::size_t size_ = 0, attack_ = 0, fade_ = 0, i_ = 0;
    std::vector<Tone> tones_;
};

Struck music_box(double note) {
    return Struck(note, {{1.0, 1.0, 1.1}, {2.0, 0.22, 0.45}, {3.0, 0.07, 0.2}, {5.04, 0.02, 0.08}},
                  0.003, 5.0);
}
// A soft bell: hum an octave down, the strike, a fifth and an octave above, all long.
Struck bell(double note, double size = 1.0) {
    return Struck(note,
                  {{0.5, 0.3, 3.5 * size},
                   {1.0, 1.0, 2.6 * size},
                   {1.5, 0.12, 1.2 * size},
                   {2.0, 0.3, 1.4 * size},
                   {3.0, 0.06, 0.5 * size}},
                  0.004, 9.0);
}
Struck kalimba(double note) {
    return Struck(note, {{1.0, 1.0, 0.7}, {3.0, 0.1, 0.12}, {6.3, 0.04, 0.04}}, 0.002, 3.0);
}
Struck glint(double note) {
    return Struck(note, {{1.0, 1.0, 0.9}, {2.0, 0.15, 0.3}}, 0.004, 4.0);
}

// An electric piano: one frequency-modulated sine whose brightness fades faster than its tone.
class EPiano {
public:
    EPiano(double note, double length)
        : f_(midi_hz(note)),
          length_(length),
          size_(frames(length + 1.2)),
          fall_(static_cast<float>(std::exp(-1.0 / (1.6 * kAudioRate)))),
          dull_(static_cast<float>(std::exp(-1.0 / (0.35 * kAudioRate)))) {}
    std::size_t size() const { return size_; }
    void fill(float* out, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n, ++i_) {
            const double t = static_cast<double>(i_) / kAudioRate;
            const double mod = (index_ + 0.08) * sine(f_ * t) / synth::kTwoPi;
            const double release = t < length_ ? 1.0 : 1.0 - ease((t - length_) / 1.2);
            out[n] = static_cast<float>(env_ * release * ease(t / 0.004) * sine(f_ * t + mod));
            env_ *= fall_;
            index_ *= dull_;
        }
    }

private:
    double f_, length_;
    std::size_t size_, i_ = 0;
    float fall_, dull_, env_ = 1.0f, index_ = 0.9f;
};

// Strings: a bowed tone with a slow bow, a gentle vibrato that comes in late, and a soft top.
class Strings {
public:
    Strings(double note, double length, Noise& rng)
        : f_(midi_hz(note)), length_(length), size_(frames(length + kRelease)) {
        vib_rate_ = rng.uniform(4.6, 5.4);
        const double start = rng.uniform(0, 1);
        for (std::size_t h = 0; h < phase_.size(); ++h) {
            phase_[h] = start;
            amp_[h] = std::pow(static_cast<double>(h + 1), -1.4);
        }
    }
    std::size_t size() const { return size_; }
    void fill(float* out, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n, ++i_) {
            const double t = static_cast<double>(i_) / kAudioRate;
            const double vib = 1.0 + 0.0025 * ease((t - 0.8) / 1.5) * sine(vib_rate_ * t);
            double s = 0.0;
            for (std::size_t h = 0; h < phase_.size(); ++h) {
                const double fh = f_ * static_cast<double>(h + 1);
                if (fh > 3000.0) break;
                phase_[h] += fh * vib / kAudioRate;
                s += sine(phase_[h]) * amp_[h];
            }
            out[n] = static_cast<float>(s * swell(t, 1.4, length_, kRelease));
        }
    }

private:
    static constexpr double kRelease = 2.0;
    double f_, length_, vib_rate_ = 0.0;
    std::size_t size_, i_ = 0;
    std::array<double, 6> phase_{}, amp_{};
};

// A round bass: a sine and a little of its octave.
class Bass {
public:
    Bass(double note, double length)
        : f_(midi_hz(note)), length_(length), size_(frames(length + 0.8)) {}
    std::size_t size() const { return size_; }
    void fill(float* out, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n, ++i_) {
            const double t = static_cast<double>(i_) / kAudioRate;
            out[n] = static_cast<float>((sine(f_ * t) + 0.12 * sine(2.0 * f_ * t)) *
                                        swell(t, 0.08, length_, 0.8));
        }
    }

private:
    double f_, length_;
    std::size_t size_, i_ = 0;
};

// A drone as long as the piece (`frames` of it, `seconds` long), tuned to a whole number of
// cycles in it, breathing `breaths` times per loop.
class Drone {
public:
    Drone(double note, std::size_t frames, double seconds, int breaths, double phase)
        : cycles_(std::round(midi_hz(note) * seconds)),
          size_(frames),
          breaths_(breaths),
          phase_(phase) {}
    std::size_t size() const { return size_; }
    void fill(float* out, std::size_t count) {
        for (std::size_t n = 0; n < count; ++n, ++i_) {
            const double x = static_cast<double>(i_) / static_cast<double>(size_);  // 0..1
            const double env = 0.65 + 0.35 * sine(breaths_ * x + phase_);
            out[n] =
                static_cast<float>(env * (sine(cycles_ * x) + 0.2 * sine(2.0 * cycles_ * x + 0.1)));
        }
    }
    // Each sample stands on its own: passing some over is free.
    void skip(std::size_t count) { i_ += count; }

private:
    double cycles_;
    std::size_t size_, i_ = 0;
    int breaths_;
    double phase_;
};

// Moving water as long as the piece: noise through a low resonant band that swells `swells`
// times per loop. The band runs once round the loop before its first sample, on the same
// noise, so that it comes out periodic.
class Water {
public:
    Water(std::size_t frames, int swells, const Noise& rng)
        : size_(frames), swells_(swells), noise_(rng), lap_(rng) {}
    std::size_t size() const { return size_; }
    void fill(float* out, std::size_t count) {
        if (!settled_) {
            for (std::size_t i = 0; i < size_; ++i)
                step(i);
            lap_ = noise_;
            settled_ = true;
        }
        for (std::size_t n = 0; n < count; ++n, ++i_) {
            const double swell01 = step(i_);
            out[n] = static_cast<float>(band_ * (0.3 + 0.7 * swell01 * swell01));
        }
    }

private:
    // One sample of the band at `i`; returns how far the swell is (0..1).
    double step(std::size_t i) {
        const double x = static_cast<double>(i) / static_cast<double>(size_);
        const double swell01 = 0.5 + 0.5 * sine(swells_ * x);
        const double centre = 180.0 + 320.0 * swell01;
        const double k = 2.0 * std::sin(synth::kPi * centre / kAudioRate);
        low_ += k * band_;
        const double high = lap_.next() - low_ - 0.5 * band_;
        band_ += k * high;
        return swell01;
    }

    std::size_t size_, i_ = 0;
    int swells_;
    Noise noise_, lap_;
    double low_ = 0.0, band_ = 0.0;
    bool settled_ = false;
};

using Voice = std::variant<Pad, Struck, EPiano, Strings, Bass, Drone, Water>;

// ---------------------------------------------------------------------------------------------
// Effects. Each works in place on interleaved stereo blocks, in order, and keeps its state from
// one block to the next. settle() is how long it takes to forget what it heard (to a float's
// precision), which is how far before the loop's start a piece begins to play.

// The frames a feedback of `gain` per `period` frames takes to fade by 2^-24.
std::size_t fade_frames(double gain, double period) {
    if (gain <= 0.0) return 0;
    if (gain >= 1.0) return std::numeric_limits<std::size_t>::max();  // never: run() caps it
    return static_cast<std::size_t>(std::ceil(24.0 * std::log(2.0) / -std::log(gain) * period));
}

// A plate-like room: eight damped combs and four all-passes per side (the classic
// Schroeder-Moorer layout). Both sides hear the same mono mix, read dry before either side adds
// to it.
class Reverb {
public:
    Reverb(float room, float damp, float wet) : room_(room), damp_(damp), wet_(wet) {
        for (int side = 0; side < 2; ++side) {
            for (int d : kCombs)
                sides_[side].combs.push_back(
                    {std::vector<float>(static_cast<std::size_t>(d + side * kSpread), 0.0f)});
            for (int d : kPasses)
                sides_[side].passes.push_back(
                    {std::vector<float>(static_cast<std::size_t>(d + side * kSpread), 0.0f)});
        }
    }
    // The longest comb's echoes, each `room` of the last.
    std::size_t settle() const { return fade_frames(room_, kCombs.back() + kSpread); }
    void run(float* lr, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            float& left = lr[2 * i];
            float& right = lr[2 * i + 1];
            const float in = (left + right) * 0.015f;
            const float l = sides_[0].run(in, room_, damp_);
            const float r = sides_[1].run(in, room_, damp_);
            left += l * wet_;
            right += r * wet_;
        }
    }

private:
    static constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> kPasses = {556, 441, 341, 225};
    static constexpr int kSpread = 23;
    struct Delay {
        std::vector<float> cells;
        std::size_t at = 0;
        float& next() { return cells[at]; }
        void step() {
            if (++at == cells.size()) at = 0;
        }
    };
    struct Side {
        std::vector<Delay> combs, passes;
        std::array<float, kCombs.size()> comb_low{};
        float run(float in, float room, float damp) {
            float out = 0.0f;
            for (std::size_t c = 0; c < combs.size(); ++c) {
                float& cell = combs[c].next();
                const float y = cell;
                comb_low[c] = y * (1.0f - damp) + comb_low[c] * damp;
                cell = in + comb_low[c] * room;
                combs[c].step();
                out += y;
            }
            for (Delay& pass : passes) {
                float& cell = pass.next();
                const float b = cell;
                cell = out + b * 0.5f;
                out = b - out;
                pass.step();
            }
            return out;
        }
    };
    float room_, damp_, wet_;
    std::array<Side, 2> sides_;
};

// A soft ping-pong echo, darkened on each repeat.
class Echo {
public:
    Echo(double delay, float feedback, float wet)
        : left_(frames(delay), 0.0f), right_(frames(delay), 0.0f), feedback_(feedback), wet_(wet) {}
    std::size_t settle() const { return fade_frames(feedback_, static_cast<double>(left_.size())); }
    void run(float* lr, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const float dl = lr[2 * i], dr = lr[2 * i + 1];
            const float el = left_[k_], er = right_[k_];
            low_left_ += 0.35f * (er - low_left_);  // left hears the right's last repeat
            low_right_ += 0.35f * (el - low_right_);
            left_[k_] = dl * 0.5f + low_left_ * feedback_;
            right_[k_] = dr * 0.5f + low_right_ * feedback_;
            if (++k_ == left_.size()) k_ = 0;
            lr[2 * i] = dl + el * wet_;
            lr[2 * i + 1] = dr + er * wet_;
        }
    }

private:
    std::vector<float> left_, right_;
    float feedback_, wet_, low_left_ = 0.0f, low_right_ = 0.0f;
    std::size_t k_ = 0;
};

// A one-pole filter on each side, keeping the sound below `hz` or what is above it.
class OnePole {
public:
    enum class Keep { low, high };
    OnePole(double hz, Keep keep)
        : a_(static_cast<float>(1.0 - std::exp(-synth::kTwoPi * hz / kAudioRate))), keep_(keep) {}
    std::size_t settle() const { return fade_frames(1.0 - a_, 1.0); }
    void run(float* lr, std::size_t count) {
        for (std::size_t i = 0; i < 2 * count; ++i) {
            float& low = low_[i % 2];
            low += a_ * (lr[i] - low);
            lr[i] = keep_ == Keep::low ? low : lr[i] - low;
        }
    }

private:
    float a_;
    Keep keep_;
    std::array<float, 2> low_{};
};

using Effect = std::variant<Reverb, Echo, OnePole>;

// ---------------------------------------------------------------------------------------------
// Score

class Score {
public:
    explicit Score(double seconds) : n_(frames(seconds)) {}
    std::size_t size() const { return n_; }
    double seconds() const { return static_cast<double>(n_) / kAudioRate; }

    // A voice from `at` seconds (one before the start starts with it), panned -1 (left) .. 1
    // (right) at equal power; what runs past the end wraps to the start. No voice is longer
    // than the piece.
    void add(double at, Voice voice, float gain, float pan) {
        const double a = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * synth::kPi * 0.25;
        const std::size_t start = frames(std::fmod(std::max(at, 0.0), seconds())) % n_;
        const std::size_t length = std::visit([](const auto& v) { return v.size(); }, voice);
        events_.push_back({start, std::min(length, n_), std::move(voice),
                           gain * static_cast<float>(std::cos(a)),
                           gain * static_cast<float>(std::sin(a))});
    }

    // The effects, in the order they are added.
    void reverb(float room, float damp, float wet) {
        effects_.emplace_back(Reverb(room, damp, wet));
    }
    void echo(double delay, float feedback, float wet) {
        effects_.emplace_back(Echo(delay, feedback, wet));
    }
    void lowpass(double hz) { effects_.emplace_back(OnePole(hz, OnePole::Keep::low)); }
    void highpass(double hz) { effects_.emplace_back(OnePole(hz, OnePole::Keep::high)); }

    // Hands the piece to `take` from its start to its end, at `level`.
    void play(const SampleSink& take, float level) const {
        run([&take, level](float* lr, std::size_t count) {
            for (std::size_t i = 0; i < 2 * count; ++i)
                lr[i] *= level;
            take(lr, 2 * count);
        });
    }

private:
    struct Event {
        std::size_t start, length;  // frames
        Voice voice;                // as it is before its first sample
        float gain_left, gain_right;
    };
    // A voice as it sounds: the next sample it makes.
    struct Sounding {
        std::optional<Voice> voice;
        std::size_t at = 0;
    };

    // One pass through the effects, from as long before the loop's start as they take to
    // settle, handing each block from the start to the end to `out`.
    void run(const std::function<void(float* lr, std::size_t count)>& out) const {
        std::vector<Effect> effects = effects_;
        std::vector<Sounding> sounding(events_.size());
        std::vector<float> lr(2 * kBlockFrames), mono(kBlockFrames);
        const auto n = static_cast<long long>(n_);
        for (long long p = -static_cast<long long>(settle()); p < n;) {
            // Blocks before the start are heard by the effects only.
            const auto count = static_cast<std::size_t>(
                std::min<long long>(static_cast<long long>(kBlockFrames), p < 0 ? -p : n - p));
            std::fill_n(lr.begin(), 2 * count, 0.0f);
            mix(p, count, sounding, lr.data(), mono.data());
            for (Effect& e : effects)
                std::visit([&](auto& x) { x.run(lr.data(), count); }, e);
            if (p >= 0) out(lr.data(), count);
            p += static_cast<long long>(count);
        }
    }

    // How long before the loop's start a pass begins: as long as the effects take to settle,
    // one after the other, but at most once round the loop.
    std::size_t settle() const {
        std::size_t sum = 0;
        for (const Effect& e : effects_)
            sum += std::min(n_, std::visit([](const auto& x) { return x.settle(); }, e));
        return std::min(sum, n_);
    }

    // Adds every voice sounding in the `count` frames from position `p` (any whole number: a
    // frame is its position round the loop) to `lr`, in the order they were added.
    void mix(long long p, std::size_t count, std::vector<Sounding>& sounding, float* lr,
             float* mono) const {
        const auto n = static_cast<long long>(n_);
        for (std::size_t e = 0; e < events_.size(); ++e) {
            const Event& ev = events_[e];
            // The voice's sample at the block's first frame, round the loop from its start.
            auto k = static_cast<std::size_t>(((p - static_cast<long long>(ev.start)) % n + n) % n);
            for (std::size_t t = 0; t < count;) {
                if (k >= ev.length) {  // silent until it starts again
                    const std::size_t skip = std::min(n_ - k, count - t);
                    t += skip;
                    k = (k + skip) % n_;
                    continue;
                }
                const std::size_t part = std::min(ev.length - k, count - t);
                Voice& voice = voice_at(sounding[e], ev, k, mono);
                std::visit([&](auto& v) { v.fill(mono, part); }, voice);
                sounding[e].at += part;
                for (std::size_t i = 0; i < part; ++i) {
                    lr[2 * (t + i)] += mono[i] * ev.gain_left;
                    lr[2 * (t + i) + 1] += mono[i] * ev.gain_right;
                }
                t += part;
                k += part;
                if (k == ev.length) sounding[e].voice.reset();  // done: its memory goes
                k %= n_;
            }
        }
    }

    // The event's voice, ready to make its sample `k`: made afresh at its first sample, and
    // brought forward when the pass begins in the middle of it (by making the samples before,
    // unless the voice can pass them over).
    static Voice& voice_at(Sounding& s, const Event& ev, std::size_t k, float* scratch) {
        if (!s.voice || s.at != k) {
            s.voice = ev.voice;
            std::visit(
                [&](auto& v) {
                    if constexpr (requires { v.skip(k); }) {
                        v.skip(k);
                    } else {
                        for (std::size_t at = 0; at < k; at += kBlockFrames)
                            v.fill(scratch, std::min(kBlockFrames, k - at));
                    }
                },
                *s.voice);
            s.at = k;
        }
        return *s.voice;
    }

    std::size_t n_;
    std::vector<Event> events_;
    std::vector<Effect> effects_;
};

Drone drone(double note, const Score& s, int breaths, double phase) {
    return Drone(note, s.size(), s.seconds(), breaths, phase);
}
Water water(const Score& s, int swells, const Noise& rng) {
    return Water(s.size(), swells, rng);
}

// ---------------------------------------------------------------------------------------------
// Melodies

struct Note {
    double beat;    // from the start of the piece
    double beats;   // how long it is held
    double midi;
};

struct Chord {
    std::vector<int> tones;  // MIDI notes, lowest first; tones[0] is the bass
};

// The scale's notes between lo and hi.
std::vector<int> scale_range(const std::vector<int>& degrees, int lo, int hi) {
    std::vector<int> out;
    for (int n = lo; n <= hi; ++n)
        for (int d : degrees)
            if (((n % 12) + 12) % 12 == d) out.push_back(n);
    return out;
}

bool is_chord_tone(int n, const Chord& c) {
    for (int t : c.tones)
        if ((n - t) % 12 == 0) return true;
    return false;
}

// A line over one chord per bar: each bar takes one of the rhythms, its first note lands on a
// chord tone near the last note, and the rest move a step or two through the scale. The last
// bar of every four holds a chord tone.
std::vector<Note> melody(const std::vector<Chord>& bars, int beats_per_bar,
                         const std::vector<std::vector<double>>& rhythms,
                         const std::vector<int>& scale, int lo, int hi, Noise& rng) {
    const std::vector<int> notes = scale_range(scale, lo, hi);
    std::vector<Note> out;
    std::size_t at = notes.size() / 2;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Chord& chord = bars[b];
        const bool cadence = b % 4 == 3;
        const std::vector<double>& rhythm =
            cadence ? std::vector<double>{static_cast<double>(beats_per_bar)}
                    : rhythms[static_cast<std::size_t>(rng.pick(0, static_cast<int>(rhythms.size())))];
        double beat = static_cast<double>(b * static_cast<std::size_t>(beats_per_bar));
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            if (k == 0) {
                // The nearest chord tone, searching outwards from where the line is.
                for (std::size_t d = 0; d < notes.size(); ++d) {
                    if (at + d < notes.size() && is_chord_tone(notes[at + d], chord)) {
                        at += d;
                        break;
                    }
                    if (at >= d && is_chord_tone(notes[at - d], chord)) {
                        at -= d;
                        break;
                    }
                }
            } else {
                int step = rng.pick(-2, 3);
                if (step == 0) step = 1;
                // Lean back towards the middle of the range.
                if (at < notes.size() / 4 && step < 0) step = -step;
                if (at > notes.size() * 3 / 4 && step > 0) step = -step;
                const long next = static_cast<long>(at) + step;
                at = static_cast<std::size_t>(std::clamp(next, 0L, static_cast<long>(notes.size()) - 1));
            }
            out.push_back({beat, rhythm[k], static_cast<double>(notes[at])});
            beat += rhythm[k];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pieces

// Pitch classes.
constexpr int kC = 0, kD = 2, kEb = 3, kE = 4, kF = 5, kFs = 6, kG = 7, kAb = 8, kA = 9,
              kBb = 10, kB = 11;

const std::vector<int> kFPenta = {kF, kG, kA, kC, kD};

std::vector<Chord> repeat_bars(const std::vector<Chord>& chords, int bars_each, int times) {
    std::vector<Chord> out;
    for (int t = 0; t < times; ++t)
        for (const Chord& c : chords)
            for (int b = 0; b < bars_each; ++b)
                out.push_back(c);
    return out;
}

// 1. Night water: slow pads in F under a few music-box notes drifting by.
Score bgm1() {
    const double bar = 3.75;  // 4 beats at 64 per minute
    const std::vector<Chord> chords = {
        {{41, 53, 57, 60, 64, 67}}, {{38, 50, 53, 57, 60, 64}}, {{34, 46, 53, 57, 62}},
        {{36, 48, 55, 58, 62, 65}}, {{41, 53, 57, 60, 64, 67}}, {{33, 45, 52, 55, 60}},
        {{34, 46, 53, 57, 62, 65}}, {{36, 48, 55, 58, 64}}};
    Score s(bar * 2 * static_cast<double>(chords.size()));
    Noise rng(101);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = bar * 2 * static_cast<double>(c);
        const auto& t = chords[c].tones;
        s.add(at, Bass(t[0], bar * 2 - 0.3), 0.22f, 0.0f);
        for (std::size_t k = 1; k < t.size(); ++k)
            s.add(at - 0.4, Pad(t[k], bar * 2, 2.2, 2.6, rng), 0.11f,
                  static_cast<float>(k % 2 ? -0.45 : 0.45));
    }
    const auto line = melody(repeat_bars(chords, 2, 1), 4, {{3, 1}, {2, 2}, {4}, {1, 3}},
                             kFPenta, 72, 86, rng);
    for (const Note& n : line)
        if (rng.uniform(0, 1) < 0.7)
            s.add(n.beat * bar / 4, music_box(n.midi), 0.16f,
                  static_cast<float>(rng.uniform(-0.5, 0.5)));
    s.reverb(0.88f, 0.35f, 0.9f);
    s.lowpass(6000.0);
    s.highpass(25.0);
    return s;
}

// 2. Lullaby: a waltz on a music box, the tune over its own broken chords.
Score bgm2() {
    const double beat = 0.75;  // 80 per minute, three to the bar
    const std::vector<Chord> phrase_a = {{{48, 52, 55}}, {{45, 52, 57}}, {{41, 53, 57}},
                                         {{43, 50, 55}}, {{48, 52, 55}}, {{40, 52, 55}},
                                         {{41, 53, 57}}, {{43, 50, 55}}};
    const std::vector<Chord> phrase_b = {{{41, 53, 57}}, {{43, 50, 55}}, {{40, 52, 55}},
                                         {{45, 52, 57}}, {{38, 50, 53}}, {{43, 50, 55}},
                                         {{48, 52, 55}}, {{43, 50, 53}}};
    std::vector<Chord> bars;
    for (const auto* p : {&phrase_a, &phrase_a, &phrase_b, &phrase_a})
        bars.insert(bars.end(), p->begin(), p->end());
    Score s(beat * 3 * static_cast<double>(bars.size()));
    Noise rng(202);
    // The same tune each time phrase A comes round, so it can be hummed.
    Noise tune_a(7), tune_b(8);
    const std::vector<int> c_major = {kC, kD, kE, kF, kG, kA, kB};
    const std::vector<std::vector<double>> rhythms = {{2, 1}, {1, 1, 1}, {1.5, 0.5, 1}, {3}};
    const auto line_a = melody(phrase_a, 3, rhythms, c_major, 67, 84, tune_a);
    const auto line_b = melody(phrase_b, 3, rhythms, c_major, 67, 84, tune_b);
    for (std::size_t p = 0; p < 4; ++p) {
        const auto& line = p == 2 ? line_b : line_a;
        const double offset = static_cast<double>(p * 8 * 3);
        for (const Note& n : line)
            s.add((offset + n.beat) * beat, music_box(n.midi), 0.2f, 0.15f);
    }
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const auto& t = bars[b].tones;
        const double at = static_cast<double>(b * 3) * beat;
        s.add(at, music_box(t[0]), 0.16f, -0.3f);
        s.add(at + beat, music_box(t[1] + 12), 0.08f, -0.2f);
        s.add(at + 2 * beat, music_box(t[2] + 12), 0.08f, -0.2f);
        if (b % 2 == 0) s.add(at - 0.5, Pad(t[0] + 12, beat * 6, 1.5, 2.0, rng, 3), 0.05f, 0.0f);
    }
    s.reverb(0.84f, 0.4f, 0.7f);
    s.lowpass(6500.0);
    s.highpass(30.0);
    return s;
}

// 3. Bells: soft bells in D pentatonic, in twos and threes, over an open fifth.
Score bgm3() {
    Score s(72.0);
    Noise rng(303);
    const std::vector<int> penta = {kD, kE, kFs, kA, kB};
    const std::vector<int> notes = scale_range(penta, 62, 83);
    s.add(0.0, drone(50, s, 3, 0.0), 0.05f, -0.3f);
    s.add(0.0, drone(57, s, 4, 0.4), 0.04f, 0.3f);
    double t = 0.5;
    std::size_t at = notes.size() / 2;
    while (t < s.seconds() - 1.0) {
        const int group = rng.pick(2, 4);
        for (int g = 0; g < group; ++g) {
            at = static_cast<std::size_t>(
                std::clamp(static_cast<long>(at) + rng.pick(-2, 3), 0L,
                           static_cast<long>(notes.size()) - 1));
            s.add(t, bell(notes[at]), 0.18f, static_cast<float>(rng.uniform(-0.6, 0.6)));
            t += rng.uniform(0.45, 0.9);
        }
        t += rng.uniform(2.0, 3.6);
    }
    for (double low = 0.0; low < s.seconds(); low += 12.0)
        s.add(low + 0.2, bell(static_cast<int>(low / 12.0) % 2 ? 45 : 50, 1.6), 0.2f, 0.0f);
    s.reverb(0.9f, 0.3f, 1.0f);
    s.lowpass(5500.0);
    s.highpass(25.0);
    return s;
}

// 4. The deep: a low drone on D with water moving through it, a bell far below and a few
// glints high above.
Score bgm4() {
    Score s(80.0);
    Noise rng(404);
    s.add(0.0, drone(38, s, 2, 0.0), 0.3f, 0.0f);
    s.add(0.0, drone(45, s, 3, 0.3), 0.18f, -0.4f);
    s.add(0.0, drone(50, s, 5, 0.6), 0.12f, 0.4f);
    s.add(0.0, drone(52, s, 4, 0.15), 0.05f, 0.1f);  // the ninth, barely there
    s.add(0.0, water(s, 4, rng), 0.5f, 0.0f);
    for (double t = 0.0; t < s.seconds(); t += 16.0)
        s.add(t + 1.0, bell(38, 2.0), 0.25f, 0.0f);
    const int high[] = {81, 86, 88, 93, 86, 81};
    for (int i = 0; i < 6; ++i)
        s.add(5.0 + 13.0 * i + rng.uniform(0, 3), glint(high[i]), 0.05f,
              static_cast<float>(rng.uniform(-0.8, 0.8)));
    s.echo(0.9, 0.5f, 0.6f);
    s.reverb(0.92f, 0.45f, 1.0f);
    s.lowpass(3500.0);
    s.highpass(22.0);
    return s;
}

// 5. Electric piano: slow arpeggios in E flat with a soft pad and bass.
Score bgm5() {
    const double beat = 60.0 / 72.0;
    const std::vector<Chord> chords = {{{39, 55, 58, 62, 65, 70}}, {{36, 55, 58, 62, 63, 67}},
                                       {{32, 55, 60, 63, 67, 70}}, {{34, 53, 58, 60, 65, 68}}};
    const std::vector<Chord> bars = repeat_bars(chords, 2, 3);  // 24 bars of four
    Score s(beat * 4 * static_cast<double>(bars.size()));
    Noise rng(505);
    const int pattern[] = {1, 2, 3, 4, 5, 4, 3, 2};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const auto& t = bars[b].tones;
        const double at = static_cast<double>(b * 4) * beat;
        if (b % 2 == 0) {
            s.add(at, Bass(t[0], beat * 8 - 0.2), 0.2f, 0.0f);
            for (std::size_t k = 1; k < 4; ++k)
                s.add(at - 0.3, Pad(t[k], beat * 8, 1.6, 2.0, rng, 3), 0.05f, 0.0f);
        }
        for (int i = 0; i < 8; ++i) {
            const int tone = t[static_cast<std::size_t>(pattern[i])];
            const float vel = i == 0 ? 0.16f : 0.11f;
            s.add(at + i * beat * 0.5, EPiano(tone, beat * 0.5), vel,
                  static_cast<float>(-0.4 + 0.1 * pattern[i]));
        }
    }
    const std::vector<int> eb_major = {kEb, kF, kG, kAb, kBb, kC, kD};
    const auto line = melody(bars, 4, {{2, 2}, {3, 1}, {4}, {1, 1, 2}}, eb_major, 72, 84, rng);
    for (const Note& n : line)
        if (n.beat >= 32) s.add(n.beat * beat, EPiano(n.midi, n.beats * beat), 0.12f, 0.2f);
    s.reverb(0.8f, 0.45f, 0.55f);
    s.lowpass(6000.0);
    s.highpass(30.0);
    return s;
}

// 6. Kalimba: a little figure in A minor pentatonic that turns over slowly, on a round bass.
Score bgm6() {
    const double beat = 60.0 / 96.0;
    const std::vector<Chord> chords = {
        {{45, 57, 60, 64}}, {{41, 57, 60, 65}}, {{48, 55, 60, 64}}, {{43, 55, 59, 62}}};
    const std::vector<Chord> bars = repeat_bars(chords, 2, 3);  // 24 bars of four
    Score s(beat * 4 * static_cast<double>(bars.size()));
    Noise rng(606);
    const std::vector<int> penta = scale_range({kA, kC, kD, kE, kG}, 64, 81);
    // Four figures of eight eighths, as indexes into the pentatonic notes.
    const int figures[4][8] = {{0, 2, 4, 2, 5, 4, 2, 1},
                               {1, 3, 5, 3, 6, 5, 3, 2},
                               {2, 4, 6, 4, 7, 6, 4, 3},
                               {0, 3, 5, 4, 2, 4, 3, 1}};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const auto& t = bars[b].tones;
        const double at = static_cast<double>(b * 4) * beat;
        if (b % 2 == 0) s.add(at, Bass(t[0], beat * 7.5), 0.24f, 0.0f);
        const int* fig = figures[(b / 2) % 4];
        for (int i = 0; i < 8; ++i) {
            if (b >= 20 && i % 2 == 1) continue;  // thins out before it comes round again
            const int n = penta[static_cast<std::size_t>(fig[i]) % penta.size()];
            const float vel = i % 4 == 0 ? 0.2f : 0.13f;
            s.add(at + i * beat * 0.5, kalimba(n), vel, i % 2 ? 0.35f : -0.35f);
        }
        if (b % 4 == 0)
            for (std::size_t k = 1; k < t.size(); ++k)
                s.add(at - 0.3, Pad(t[k], beat * 16, 2.0, 2.5, rng, 3), 0.035f, 0.0f);
    }
    s.reverb(0.82f, 0.4f, 0.6f);
    s.lowpass(6000.0);
    s.highpass(30.0);
    return s;
}

// 7. Chorale: strings in G, one slow chord after another, a solo line above the last half.
Score bgm7() {
    const double span = 8.0;
    const std::vector<Chord> chords = {{{43, 50, 55, 59, 62}}, {{40, 52, 55, 59, 62}},
                                       {{36, 48, 55, 59, 64}}, {{38, 50, 54, 57, 62}},
                                       {{35, 47, 54, 59, 62}}, {{36, 48, 52, 55, 64}},
                                       {{33, 45, 52, 57, 60}}, {{38, 50, 54, 57, 60}}};
    Score s(span * static_cast<double>(chords.size()));
    Noise rng(707);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const auto& t = chords[c].tones;
        const double at = span * static_cast<double>(c);
        for (std::size_t k = 0; k < t.size(); ++k)
            s.add(at - 0.6, Strings(t[k], span - 0.4, rng), k == 0 ? 0.12f : 0.08f,
                  static_cast<float>(-0.6 + 0.3 * static_cast<double>(k)));
    }
    const std::vector<int> g_major = {kG, kA, kB, kC, kD, kE, kFs};
    const auto line = melody(repeat_bars(chords, 1, 1), 4, {{2, 2}, {3, 1}, {4}}, g_major, 67, 79,
                             rng);
    for (const Note& n : line)
        if (n.beat >= 16)
            s.add(n.beat * span / 4, Strings(n.midi, n.beats * span / 4, rng), 0.07f, 0.1f);
    s.reverb(0.86f, 0.45f, 0.8f);
    s.lowpass(5000.0);
    s.highpass(28.0);
    return s;
}

// 8. Starlight: high bells rippling through E major chords with echoes, over a warm pad.
Score bgm8() {
    const double beat = 1.0;
    const std::vector<Chord> chords = {{{40, 56, 59, 63, 66, 71}}, {{37, 56, 59, 63, 64, 68}},
                                       {{33, 57, 61, 64, 68, 71}}, {{35, 54, 59, 61, 63, 66}}};
    const std::vector<Chord> bars = repeat_bars(chords, 2, 2);  // 16 bars of four
    Score s(beat * 4 * static_cast<double>(bars.size()));
    Noise rng(808);
    for (std::size_t b = 0; b < bars.size(); b += 2) {
        const auto& t = bars[b].tones;
        const double at = static_cast<double>(b * 4) * beat;
        s.add(at, Bass(t[0], beat * 8 - 0.2), 0.16f, 0.0f);
        for (std::size_t k = 1; k < 4; ++k)
            s.add(at - 0.6, Pad(t[k], beat * 8, 2.5, 3.0, rng, 3), 0.08f,
                  static_cast<float>(k % 2 ? -0.5 : 0.5));
    }
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const auto& t = bars[b].tones;
        const double at = static_cast<double>(b * 4) * beat;
        const int n = 3 + rng.pick(0, 4);
        for (int i = 0; i < n; ++i) {
            const int tone = t[static_cast<std::size_t>(1 + rng.pick(0, 5))] + 12;
            s.add(at + rng.pick(0, 8) * beat * 0.5, glint(tone), 0.07f,
                  static_cast<float>(rng.uniform(-0.7, 0.7)));
        }
    }
    s.echo(beat * 0.75, 0.55f, 0.7f);
    s.reverb(0.9f, 0.35f, 0.9f);
    s.lowpass(6000.0);
    s.highpass(28.0);
    return s;
}

struct Piece {
    double seconds;  // as the piece computes it (whole bars), so it is known without making it
    Score (*compose)();
    // The gain it is played at, set so that it peaks at about -6 dBFS (the tests check it): a
    // level known beforehand lets a piece be made in one pass.
    float level;
};

const std::array<Piece, kMusicPieces> kPieces = {{
    {3.75 * 16, bgm1, 0.75305f},
    {0.75 * 3 * 32, bgm2, 1.0129f},
    {72.0, bgm3, 0.77470f},
    {80.0, bgm4, 0.45264f},
    {60.0 / 72.0 * 4 * 24, bgm5, 1.0291f},
    {60.0 / 96.0 * 4 * 24, bgm6, 1.0194f},
    {8.0 * 8, bgm7, 0.89225f},
    {1.0 * 4 * 16, bgm8, 0.84668f},
}};

}  // namespace

std::vector<ClipSource> music_clips() {
    std::vector<ClipSource> out;
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        const Piece p = kPieces[i];
        out.push_back(ClipSource{"bgm" + std::to_string(i + 1), ClipKind::music,
                                 static_cast<double>(frames(p.seconds)) / kAudioRate,
                                 [p](const SampleSink& take) { p.compose().play(take, p.level); },
                                 kMusicCodeKey});
    }
    return out;
}

}  // namespace nl::art
