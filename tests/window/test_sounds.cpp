// The effects and the eight pieces as a listener would judge them: audible but never clipping,
// soft at the top of the spectrum, and for the music a loop with no seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "art/music.h"
#include "art/sounds.h"

namespace nl::art {
namespace {

struct Measure {
    std::size_t frames = 0;
    float peak = 0.0f;
    double rms = 0.0;
    double dc = 0.0;
    double high_share = 0.0;  // of the energy, above about 5 kHz
    double seam = 0.0;        // the step from the last frame to the first
    double step_999 = 0.0;    // the 99.9th percentile of the steps inside the clip
    bool finite = true;
    std::size_t largest_block = 0;  // of the samples handed out at once
    bool whole_frames = true;       // every block
};

double db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

Measure measure(const std::vector<float>& stereo) {
    Measure m;
    m.frames = stereo.size() / 2;
    double sum2 = 0.0, sum = 0.0, high2 = 0.0;
    // Three cascaded one-pole high-passes at 5 kHz: what is left is the hiss and the edges.
    const double a = std::exp(-2.0 * 3.14159265 * 5000.0 / kAudioRate);
    double low[3] = {0, 0, 0};
    std::vector<double> steps;
    steps.reserve(m.frames);
    for (std::size_t i = 0; i < m.frames; ++i) {
        const double v = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
        m.finite = m.finite && std::isfinite(stereo[2 * i]) && std::isfinite(stereo[2 * i + 1]);
        m.peak = std::max({m.peak, std::abs(stereo[2 * i]), std::abs(stereo[2 * i + 1])});
        sum += v;
        sum2 += v * v;
        double h = v;
        for (double& l : low) {
            l = a * l + (1.0 - a) * h;
            h -= l;
        }
        high2 += h * h;
        if (i > 0) steps.push_back(std::abs(v - 0.5 * (stereo[2 * i - 2] + stereo[2 * i - 1])));
    }
    m.rms = std::sqrt(sum2 / static_cast<double>(m.frames));
    m.dc = sum / static_cast<double>(m.frames);
    m.high_share = sum2 > 0.0 ? high2 / sum2 : 0.0;
    const double first = 0.5 * (stereo[0] + stereo[1]);
    const double last = 0.5 * (stereo[stereo.size() - 2] + stereo[stereo.size() - 1]);
    m.seam = std::abs(first - last);
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000),
                     steps.end());
    m.step_999 = steps[steps.size() * 999 / 1000];
    return m;
}

TEST(Sounds, EveryEffectIsSoftAudibleUnclippedAndAsLongAsItSays) {
    const auto clips = effect_clips();
    std::vector<std::string> names;
    for (const ClipSource& c : clips)
        names.push_back(c.name);
    for (const char* expected : {"tap", "water", "open", "close", "drop", "feed"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const ClipSource& c : clips) {
        EXPECT_EQ(c.kind, ClipKind::effect) << c.name;
        const std::vector<float> s = render_whole(c);
        const Measure m = measure(s);
        EXPECT_TRUE(m.finite) << c.name;
        EXPECT_EQ(m.frames, static_cast<std::size_t>(std::llround(c.seconds * kAudioRate)))
            << c.name;
        EXPECT_GT(m.peak, 0.2f) << c.name;
        EXPECT_LE(m.peak, 0.6f) << c.name << ": effects leave room for the music";
        EXPECT_GT(c.seconds, 0.1) << c.name;
        EXPECT_LT(c.seconds, 2.0) << c.name;
        EXPECT_LT(m.high_share, 0.02) << c.name << " is harsh";
        // A one-shot starts and ends in silence, so it never clicks on or off.
        EXPECT_LT(std::abs(s.front()), 0.01f) << c.name;
        EXPECT_LT(std::abs(s.back()), 0.01f) << c.name;
    }
}

TEST(Music, EightPiecesOfAMinuteOrMoreInRangeAndLoopingWithoutASeam) {
    const auto pieces = music_clips();
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(kMusicPieces));
    std::vector<std::future<Measure>> measured;
    for (const ClipSource& p : pieces)
        measured.push_back(std::async(std::launch::async, [&p] {
            // Handed out in small blocks of whole frames: a piece is never made whole.
            std::vector<float> all;
            std::size_t largest = 0;
            bool whole_frames = true;
            p.render([&](const float* samples, std::size_t count) {
                all.insert(all.end(), samples, samples + count);
                largest = std::max(largest, count);
                whole_frames = whole_frames && count % 2 == 0;
            });
            Measure m = measure(all);
            m.largest_block = largest;
            m.whole_frames = whole_frames;
            return m;
        }));
    std::vector<double> rms;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ClipSource& p = pieces[i];
        const Measure m = measured[i].get();
        EXPECT_EQ(p.name, "bgm" + std::to_string(i + 1));
        EXPECT_EQ(p.kind, ClipKind::music);
        EXPECT_TRUE(m.finite) << p.name;
        EXPECT_LE(m.largest_block, m.frames / 100) << p.name;
        EXPECT_TRUE(m.whole_frames) << p.name;
        EXPECT_GE(p.seconds, 60.0) << p.name;
        EXPECT_EQ(m.frames, static_cast<std::size_t>(std::llround(p.seconds * kAudioRate)))
            << p.name;
        // A piece's level is set by hand in its table: this says how to set it again.
        const auto level = [&] {
            return " (scale its level by " + std::to_string(0.5f / m.peak) + ")";
        };
        EXPECT_LE(m.peak, 0.51f) << p.name << " peaks at -6 dBFS, far from clipping" << level();
        EXPECT_GT(m.peak, 0.45f) << p.name << level();
        EXPECT_GT(db(m.rms), -26.0) << p.name << " is too quiet beside the others";
        EXPECT_LT(db(m.rms), -12.0) << p.name << " is too dense for calm music";
        EXPECT_LT(std::abs(m.dc), 0.002) << p.name;
        EXPECT_LT(m.high_share, 0.01) << p.name << " is harsh";
        // Round the loop the music goes on as smoothly as anywhere inside it.
        EXPECT_LE(m.seam, m.step_999) << p.name;
        rms.push_back(db(m.rms));
    }
    // Calm music: one piece is never much louder than another.
    const auto [lo, hi] = std::minmax_element(rms.begin(), rms.end());
    EXPECT_LT(*hi - *lo, 8.0);
}

TEST(Music, TheSameEveryRun) {
    const auto a = render_whole(music_clips()[0]);
    const auto b = render_whole(music_clips()[0]);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace nl::art
