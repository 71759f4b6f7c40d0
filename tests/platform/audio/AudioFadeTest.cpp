#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/audio/AudioFixture.h"

namespace {

// A constant level, the worst case for clicks: the sound itself never moves, so every
// sample-to-sample step in the mix comes from starting, stopping or pausing it.
std::shared_ptr<AudioClip> LevelClip(const std::string& name, double seconds, float level = 0.5f) {
    std::vector<float> s(static_cast<size_t>(std::llround(seconds * 48000)) * 2, level);
    return AudioClip::FromFloat(name, s, 2, 48000);
}

// Stereo, so the mix is the clip's samples as they are (no panning of a mono clip), and quiet
// enough that two of them never reach the limiter.
std::shared_ptr<AudioClip> StereoTone(const std::string& name, double seconds) {
    std::vector<float> s(static_cast<size_t>(std::llround(seconds * 48000)) * 2);
    for (size_t i = 0; i < s.size() / 2; ++i)
        s[2 * i] = s[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / 48000));
    return AudioClip::FromFloat(name, s, 2, 48000);
}

}  // namespace

// The mix as one stream, from the moment the test starts listening.
class AudioFadeTest : public AudioTest {
protected:
    std::vector<float> left;
    void SetUp() override {
        AudioTest::SetUp();
        audio.AddMixTap([this](const float* s, size_t n) {
            for (size_t i = 0; i < n; ++i) left.push_back(s[2 * i]);
        });
    }
    float LargestStep(size_t from = 0) const {
        float step = 0, prev = from ? left[from - 1] : 0.f;
        for (size_t i = from; i < left.size(); ++i) {
            step = std::max(step, std::fabs(left[i] - prev));
            prev = left[i];
        }
        return step;
    }
};

enum class Action { Stop, PauseUnPause, PauseUnPauseMidFade, PauseThenStop, Deactivate, OneShotStop, PlayAgain };

struct FadeCase {
    Action action;
    double fps;
    bool endsTheSound;
};

std::string FadeCaseName(const ::testing::TestParamInfo<FadeCase>& info) {
    static const char* names[] = {"Stop",       "PauseUnPause", "PauseUnPauseMidFade", "PauseThenStop",
                                  "Deactivate", "OneShotStop",  "PlayAgain"};
    return std::string(names[static_cast<int>(info.param.action)]) + "At" +
           std::to_string(static_cast<int>(info.param.fps)) + "fps";
}

class AudioFades : public AudioFadeTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AudioFades, NoStepAboveTheRampsWhereASoundStartsStopsOrPauses) {
    const FadeCase c = GetParam();
    AudioSource& s = MakeSource(LevelClip("level", 1.0));
    s.loop = true;
    Frames(2, c.fps);  // silence before: the start counts too
    if (c.action == Action::OneShotStop)
        s.PlayOneShot(s.clip, 1);
    else
        s.Play();
    Frames(10, c.fps);
    size_t at = left.size();
    switch (c.action) {
        case Action::Stop:
        case Action::OneShotStop: s.Stop(); break;
        case Action::Deactivate: s.gameObject().SetActive(false); break;
        case Action::PauseUnPause:
            s.Pause();
            Frames(10, c.fps);
            s.UnPause();
            break;
        case Action::PauseUnPauseMidFade:
            s.Pause();
            Frames(1, c.fps);  // 120 of the 240 samples at 400 fps
            ASSERT_TRUE(s.isPaused());
            s.UnPause();
            break;
        case Action::PauseThenStop:
            s.Pause();
            Frames(1, c.fps);
            s.Stop();
            break;
        case Action::PlayAgain: s.Play(); break;
    }
    EXPECT_EQ(s.isPlaying(), !c.endsTheSound);  // at once, for the game
    Frames(10, c.fps);
    // A cut would step by 0.5; the 5 ms ramp in steps by 0.5 / 239 (after its silent first
    // sample), the 5 ms ramp out by 0.5 / 240.
    EXPECT_LT(LargestStep(), 0.5f / (AudioModule::kFadeInFrames - 1) + 1e-4f);
    if (c.endsTheSound) {
        EXPECT_EQ(audio.activeVoices(), 0);
        EXPECT_EQ(audio.tailVoices(), 0);
        if (c.action != Action::PauseThenStop) {
            // Heard for 5 ms after the stop, fading evenly, then silence.
            EXPECT_NEAR(left[at], 0.5f, 0.01f);
            EXPECT_NEAR(left[at + 120], 0.25f, 0.01f);
            EXPECT_GT(left[at + 230], 0.f);
            for (size_t i = at + AudioModule::kFadeOutFrames; i < left.size(); ++i) ASSERT_EQ(left[i], 0.f) << i - at;
        }
    } else {
        EXPECT_NEAR(left.back(), 0.5f, 1e-3f);  // back at full level
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioFades,
                         ::testing::Values(FadeCase{Action::Stop, 60, true}, FadeCase{Action::Stop, 400, true},
                                           FadeCase{Action::OneShotStop, 60, true},
                                           FadeCase{Action::Deactivate, 60, true},
                                           FadeCase{Action::PauseUnPause, 60, false},
                                           FadeCase{Action::PauseUnPause, 400, false},
                                           FadeCase{Action::PauseUnPauseMidFade, 400, false},
                                           FadeCase{Action::PauseThenStop, 60, true},
                                           FadeCase{Action::PlayAgain, 60, false}),
                         FadeCaseName);

// Playing again while the last play still fades out: the new play is heard whole from its
// first sample, exactly the clip (a clip that begins from silence is not ramped in), the old
// one only for its 5 ms tail, and the game's timing is the new play's.
struct RestartCase {
    double fps;
    bool stopFirst;  // Stop, a frame of the tail, then Play; else Play over the playing sound
};

std::string RestartCaseName(const ::testing::TestParamInfo<RestartCase>& info) {
    return std::string(info.param.stopFirst ? "AfterStop" : "OverItself") + "At" +
           std::to_string(static_cast<int>(info.param.fps)) + "fps";
}

class AudioRestarts : public AudioFadeTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(AudioRestarts, DuringATailPlaysWholeAndOnce) {
    const RestartCase c = GetParam();
    auto clip = StereoTone("tone", 0.25);
    AudioSource& s = MakeSource(clip);
    const int framesOfClip = static_cast<int>(std::lround(0.25 * c.fps));
    s.Play();
    Frames(framesOfClip / 2, c.fps);
    if (c.stopFirst) {
        s.Stop();
        Frames(1, c.fps);
        ASSERT_EQ(audio.tailVoices(), 1);  // 120 of 240 samples at 400 fps
    }
    size_t at = left.size();
    s.Play();
    EXPECT_EQ(audio.activeVoices(), 1);
    EXPECT_EQ(audio.tailVoices(), 1);
    Frames(framesOfClip - 1, c.fps);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.tailVoices(), 0);
    Frames(1, c.fps);
    EXPECT_FALSE(s.isPlaying());
    Frames(2, c.fps);

    const size_t tail = c.stopFirst ? AudioModule::kFadeOutFrames / 2 : AudioModule::kFadeOutFrames;
    const size_t n = clip->samples();
    ASSERT_GE(left.size(), at + n + 10);
    float tailHeard = 0;
    for (size_t k = 0; k < n; ++k) {
        float expected = static_cast<float>(clip->data()[2 * k]) / 32768.f;
        if (k < tail)
            tailHeard = std::max(tailHeard, std::fabs(left[at + k] - expected));
        else
            ASSERT_NEAR(left[at + k], expected, 1e-6f) << "sample " << k;
    }
    EXPECT_GT(tailHeard, 0.01f);  // the old play was still fading out under the new one
    for (size_t k = n; k < left.size() - at; ++k) ASSERT_EQ(left[at + k], 0.f) << "played twice at " << k;
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioRestarts,
                         ::testing::Values(RestartCase{60, false}, RestartCase{400, false}, RestartCase{400, true}),
                         RestartCaseName);

TEST_F(AudioFadeTest, TailsGiveWayWhenEveryVoiceIsTaken) {
    auto clip = LevelClip("level", 1.0, 0.01f);
    AudioSource& s = MakeSource(clip);
    for (int i = 0; i < AudioModule::kMaxVoices; ++i) s.PlayOneShot(clip, 1);
    Frames(1);
    s.Stop();
    EXPECT_EQ(audio.tailVoices(), AudioModule::kMaxVoices);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.activeVoices(), 1);
    EXPECT_EQ(audio.tailVoices(), AudioModule::kMaxVoices - 1);
    EXPECT_TRUE(warnings.empty());
    Frames(1);
    EXPECT_EQ(audio.tailVoices(), 0);
}

TEST_F(AudioFadeTest, PausedAtTheEndOfAClipResumesTheLastBitAndEnds) {
    // The clip runs out inside the fade into the pause; the pause still holds its position.
    AudioSource& s = MakeSource(LevelClip("level", 0.2));  // 9600 samples = 12 frames
    s.Play();
    Frames(11);
    audio.Render(700);  // 100 samples left: fewer than the fade
    s.Pause();
    Frames(3);
    EXPECT_TRUE(s.isPaused());
    EXPECT_FLOAT_EQ(s.time(), 9500.f / 48000);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    size_t at = left.size();
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_GT(left[at + 50], 0.f);  // the 100 samples that were left
    EXPECT_EQ(left[at + 100], 0.f);
}
