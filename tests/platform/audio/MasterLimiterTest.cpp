#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/MasterLimiter.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

// Interleaved stereo: a chord of sines, each at `amplitude`, the right side a little apart.
std::vector<float> Chord(double seconds, float amplitude, std::vector<double> hz) {
    size_t n = static_cast<size_t>(seconds * 48000);
    std::vector<float> s(n * 2);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / 48000, l = 0, r = 0;
        for (double f : hz) {
            l += std::sin(2 * M_PI * f * t);
            r += std::sin(2 * M_PI * f * t + 0.3);
        }
        s[2 * i] = static_cast<float>(amplitude * l);
        s[2 * i + 1] = static_cast<float>(amplitude * r);
    }
    return s;
}

// As the module hands it over: one 60 Hz frame (800 sample frames) at a time.
void InFrames(MasterLimiter& limiter, std::vector<float>& s) {
    for (size_t at = 0; at < s.size() / 2; at += 800) limiter.Process(s.data() + at * 2, std::min<size_t>(800, s.size() / 2 - at));
}

}  // namespace

TEST(MasterLimiter, FourFullScaleSoundsStayBelowFullScaleWithoutFlatTops) {
    MasterLimiter limiter;
    auto in = Chord(1.0, 1.0f, {220, 277, 330, 440});  // peaks near 4 x full scale
    auto out = in;
    InFrames(limiter, out);
    float peak = 0, settledPeak = 0;
    size_t overKnee = 0, flat = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float a = std::fabs(out[i]);
        peak = std::max(peak, a);
        ASSERT_LT(std::lround(out[i] * 32767.f), 32767) << i;  // never full scale in 16 bits
        if (i >= 2 && a > 0.5f && out[i] == out[i - 2]) ++flat;  // a clipped top repeats its sample
        if (i < 2 * 4800) continue;  // the first 0.1 s: until the loudest peaks have been met
        settledPeak = std::max(settledPeak, a);
        overKnee += a > MasterLimiter::kThreshold;
    }
    EXPECT_LE(peak, MasterLimiter::kCeiling);
    EXPECT_EQ(flat, 0u);
    // Then the gain does the work, not the knee: the level is held near -3 dBFS.
    EXPECT_LT(settledPeak, 0.9f);
    EXPECT_GT(settledPeak, 0.65f);
    EXPECT_LT(static_cast<double>(overKnee) / static_cast<double>(out.size()), 0.03);
    EXPECT_LT(limiter.gain(), 0.3f);
}

TEST(MasterLimiter, QuietSoundPassesBitForBitAlsoOnceALoudOneHasFaded) {
    MasterLimiter limiter;
    auto quiet = Chord(0.5, 0.17f, {220, 330, 440, 550});  // peaks just below -3 dBFS
    auto out = quiet;
    InFrames(limiter, out);
    EXPECT_EQ(out, quiet);

    auto loud = Chord(0.2, 1.0f, {220, 330});
    InFrames(limiter, loud);
    ASSERT_LT(limiter.gain(), 0.5f);
    // Released over about a second: from then on, untouched again.
    std::vector<float> silence(48000 * 2 * 3 / 2, 0.f);
    InFrames(limiter, silence);
    EXPECT_EQ(limiter.gain(), 1.f);
    out = quiet;
    InFrames(limiter, out);
    EXPECT_EQ(out, quiet);
}

TEST(MasterLimiter, OneLoudSampleAnywhereInABufferIsLimited) {
    // Buffers of every length around the eight-sample stride, the loud one first, last or inside.
    for (size_t frames : {1u, 3u, 4u, 5u, 8u, 9u, 800u, 803u}) {
        for (size_t at : {size_t{0}, frames * 2 - 1, frames}) {
            if (at >= frames * 2) continue;
            std::vector<float> s(frames * 2, 0.25f);
            s[at] = -0.9f;
            MasterLimiter limiter;
            limiter.Process(s.data(), frames);
            EXPECT_LT(limiter.gain(), 1.f) << frames << " frames, sample " << at;
            EXPECT_GT(s[at], -0.9f) << frames << " frames, sample " << at;
        }
    }
    // At the threshold itself, and a NaN, it stays untouched.
    std::vector<float> s(9 * 2, -MasterLimiter::kThreshold);
    s[17] = std::nanf("");
    MasterLimiter limiter;
    limiter.Process(s.data(), 9);
    EXPECT_EQ(limiter.gain(), 1.f);
    EXPECT_EQ(s[16], -MasterLimiter::kThreshold);
}

TEST(MasterLimiter, KneeIsSmoothAndBoundedByTheCeiling) {
    EXPECT_EQ(MasterLimiter::SoftClip(0.7f), 0.7f);
    EXPECT_EQ(MasterLimiter::SoftClip(-0.7f), -0.7f);
    float prev = 0, prevSlope = 1;
    for (int i = 1; i <= 4000; ++i) {
        float x = static_cast<float>(i) / 1000;  // up to 4 x full scale
        float y = MasterLimiter::SoftClip(x);
        float slope = (y - prev) * 1000;
        ASSERT_GT(y, prev) << x;                     // keeps rising: no flat top
        ASSERT_LE(slope, prevSlope + 1e-3f) << x;  // bends gradually, no corner
        ASSERT_LT(y, MasterLimiter::kCeiling) << x;
        EXPECT_EQ(MasterLimiter::SoftClip(-x), -y);
        prev = y;
        prevSlope = slope;
    }
}

// Through the mix: several full-scale clips at once never reach full scale in the recording.
TEST_F(AudioTest, OverlappingFullScaleClipsDoNotClip) {
    std::vector<AudioSource*> sources;
    for (double hz : {220.0, 330.0, 440.0, 550.0}) {
        std::vector<float> s(48000 * 2);
        for (size_t i = 0; i < 48000; ++i) s[2 * i] = s[2 * i + 1] = static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / 48000));
        AudioSource& src = MakeSource(AudioClip::FromFloat("full", s, 2, 48000));
        src.Play();
    }
    TempFolder folder{"limiter"};
    auto wav = (folder.path / "mix.wav").string();
    ASSERT_TRUE(audio.StartRecording(wav));
    Frames(30);
    ASSERT_TRUE(audio.StopRecording());
    EXPECT_GT(peak, 0.65f);  // loud
    EXPECT_LT(peak, MasterLimiter::kCeiling + 1e-6f);
    EXPECT_LT(audio.limiter().gain(), 0.5f);

    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 30u * 800 * 4);
    int loudest = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, &bytes[i], 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    EXPECT_LT(loudest, 32767);
    EXPECT_GT(loudest, 20000);
}
