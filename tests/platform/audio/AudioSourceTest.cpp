#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/audio/AudioFixture.h"

// A non-looping source plays for exactly length / pitch of rendered time: still playing on
// the last frame before, stopped on the frame that reaches it.
struct StopCase {
    float pitch;
    double fps;
    int lastPlayingFrame;
};

class AudioSourceStops : public AudioTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AudioSourceStops, AfterLengthOverPitch) {
    const StopCase c = GetParam();
    AudioSource& s = MakeSource(ToneClip("tone", 0.5));
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    Frames(c.lastPlayingFrame, c.fps);
    EXPECT_TRUE(s.isPlaying()) << "rendered " << audio.renderedFrames();
    Frames(1, c.fps);
    EXPECT_FALSE(s.isPlaying()) << "rendered " << audio.renderedFrames();
    EXPECT_EQ(audio.activeVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSourceStops,
                         ::testing::Values(StopCase{1, 60, 29},    // 24000 samples = 30 frames of 800
                                           StopCase{2, 60, 14},    // 12000 samples = 15 frames
                                           StopCase{1, 61, 30},    // frames of 786.9 samples: the 31st reaches 24000
                                           StopCase{0.5f, 50, 49}  // 48000 samples = 50 frames of 960
                                           ));

TEST_F(AudioTest, FramesRenderTheirRealSecondsWithNothingLostOrDoubled) {
    // 1/61 s is no whole number of samples: the fraction is carried.
    Frames(61, 61);
    EXPECT_EQ(audio.renderedFrames(), 48000u);
    // Sounds follow real time, not the game's time scale.
    rt.clock().SetTimeScale(0);
    AudioSource& s = MakeSource(ToneClip("tone", 1.0));
    s.Play();
    Frames(30);
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    EXPECT_EQ(audio.renderedFrames(), 72000u);
}

TEST_F(AudioTest, SourceMadeDuringAFrameHearsThatFrame) {
    // The module is made by the first Play, inside a frame; that frame's samples still count.
    Runtime fresh;
    struct Starter : Behaviour {
        std::shared_ptr<AudioClip> clip;
        AudioSource* source = nullptr;
        void Update() override {
            if (source) return;
            source = gameObject().AddComponent<AudioSource>();
            source->SetClip(clip);
            source->Play();
        }
    };
    auto* st = fresh.world().CreateObject("Starter")->AddComponent<Starter>();
    st->clip = ToneClip("tone", 0.5);
    for (int i = 0; i < 29; ++i) fresh.Frame(1.0 / 60);
    ASSERT_NE(st->source, nullptr);
    EXPECT_TRUE(st->source->isPlaying());
    fresh.Frame(1.0 / 60);
    EXPECT_FALSE(st->source->isPlaying());
}

TEST_F(AudioTest, PauseKeepsThePositionAndUnPauseGoesOn) {
    AudioSource& s = MakeSource(ToneClip("tone", 0.5));
    s.Play();
    Frames(10);
    EXPECT_FLOAT_EQ(s.time(), 8000.f / 48000);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    EXPECT_FLOAT_EQ(s.time(), 8000.f / 48000);
    Frames(1);  // fades out into the pause
    ResetPeak();
    Frames(39);  // longer than what was left of the clip
    EXPECT_FLOAT_EQ(s.time(), 8000.f / 48000);
    EXPECT_EQ(peak, 0.f);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    Frames(5);
    EXPECT_FLOAT_EQ(s.time(), 12000.f / 48000);
    Frames(14);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, ModulePauseHoldsEverySource) {
    // Focus lost: nothing renders, so nothing moves on.
    AudioSource& s = MakeSource(ToneClip("tone", 0.5));
    s.Play();
    Frames(10);
    audio.SetPaused(true);
    uint64_t before = audio.renderedFrames();
    Frames(60);
    EXPECT_EQ(audio.renderedFrames(), before);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 8000.f / 48000);
    audio.SetPaused(false);
    Frames(19);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingAndWraps) {
    AudioSource& s = MakeSource(ToneClip("tone", 0.5));
    s.loop = true;
    s.Play();
    Frames(100);  // 80000 samples: 3 rounds and 8000 samples
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 8000.f / 48000, 1e-6);
    // Turning the loop off lets it end at the end of the round.
    s.loop = false;
    Frames(19);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayOneShotDoesNotInterrupt) {
    AudioSource& s = MakeSource(ToneClip("tone", 0.5));
    s.Play();
    Frames(5);
    s.PlayOneShot(ToneClip("blip", 0.1, 48000, 1, 880), 0.5f);
    EXPECT_EQ(audio.activeVoices(), 2);
    s.PlayOneShot(ToneClip("blip", 0.1, 48000, 1, 880), 0.5f);
    EXPECT_EQ(audio.activeVoices(), 3);
    Frames(10);
    EXPECT_FLOAT_EQ(s.time(), 12000.f / 48000);  // the clip went on undisturbed
    EXPECT_EQ(audio.activeVoices(), 1);           // the one-shots (6 frames) are over
    Frames(15);
    EXPECT_FALSE(s.isPlaying());

    // A one-shot alone counts as playing, and Stop ends it too.
    s.PlayOneShot(ToneClip("blip", 0.1), 1);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.activeVoices(), 0);
}

TEST_F(AudioTest, VolumeScalesThePeakAndMuteSilences) {
    auto clip = ToneClip("tone", 1.0);
    AudioSource& s = MakeSource(clip);
    s.loop = true;
    s.Play();
    Frames(3);
    ResetPeak();
    Frames(6);
    float full = peak;
    ASSERT_GT(full, 0.2f);

    s.volume = 0.5f;
    Frames(1);  // the change ramps in over a few samples
    ResetPeak();
    Frames(6);
    EXPECT_NEAR(peak / full, 0.5f, 0.01f);

    s.mute = true;
    Frames(1);
    ResetPeak();
    Frames(6);
    EXPECT_EQ(peak, 0.f);
    EXPECT_TRUE(s.isPlaying());  // muted sources play on
    s.mute = false;

    // M mutes everything, and M again brings it back.
    rt.input().QueueKeyDown("M");
    Frames(2);
    EXPECT_TRUE(audio.muted());
    ResetPeak();
    Frames(6);
    EXPECT_EQ(peak, 0.f);
    rt.input().QueueKeyUp("M");
    rt.input().QueueKeyDown("M");
    Frames(2);
    EXPECT_FALSE(audio.muted());
    ResetPeak();
    Frames(6);
    EXPECT_NEAR(peak / full, 0.5f, 0.01f);
}

TEST_F(AudioTest, TimeCanBeSetWhilePlayingAndBeforePlay) {
    AudioSource& s = MakeSource(ToneClip("tone", 0.5));
    s.SetTime(0.25f);
    EXPECT_FLOAT_EQ(s.time(), 0.25f);
    s.Play();
    Frames(14);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);  // 0.25 s left = 15 frames
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.f);

    s.Play();
    Frames(2);
    s.SetTime(0.4f);
    EXPECT_FLOAT_EQ(s.time(), 0.4f);
    Frames(5);
    EXPECT_TRUE(s.isPlaying());
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayAgainRestartsFromTheBeginning) {
    AudioSource& s = MakeSource(ToneClip("tone", 0.5));
    s.Play();
    Frames(20);
    s.Play();
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    Frames(29);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.activeVoices(), 1);
}

enum class Ending { Destroy, Deactivate, Disable };

class AudioSourceEnds : public AudioTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AudioSourceEnds, StopsItsVoices) {
    AudioSource& s = MakeSource(ToneClip("tone", 1.0));
    s.loop = true;
    s.Play();
    s.PlayOneShot(ToneClip("blip", 0.5), 1);
    Frames(2);
    ASSERT_EQ(audio.activeVoices(), 2);
    switch (GetParam()) {
        case Ending::Destroy: rt.world().Destroy(&s.gameObject()); break;
        case Ending::Deactivate: s.gameObject().SetActive(false); break;
        case Ending::Disable: s.SetEnabled(false); break;
    }
    Frames(1);
    EXPECT_EQ(audio.activeVoices(), 0);
    Frames(1);  // a source destroyed at the end of a frame fades out in the next one
    EXPECT_EQ(audio.tailVoices(), 0);
    ResetPeak();
    Frames(2);
    EXPECT_EQ(peak, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSourceEnds, ::testing::Values(Ending::Destroy, Ending::Deactivate, Ending::Disable));

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
    audio.AddClip(ToneClip("music", 1.0));
    GameObject* g = rt.world().CreateObject("Music");
    g->SetActive(false);
    auto* s = g->AddComponent<AudioSource>();
    s->clipName = "music";
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    g->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Playing an inactive source does nothing.
    g->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SixtyFourVoicesAtMost) {
    auto clip = ToneClip("blip", 0.5);
    AudioSource& s = MakeSource(clip);
    for (int i = 0; i < AudioModule::kMaxVoices + 3; ++i) s.PlayOneShot(clip, 0.01f);
    EXPECT_EQ(audio.activeVoices(), AudioModule::kMaxVoices);
    ASSERT_EQ(warnings.size(), 1u);  // said once, not once per refused sound
    EXPECT_NE(warnings[0].find("64 voices"), std::string::npos);
    Frames(30);
    EXPECT_EQ(audio.activeVoices(), 0);
    s.Play();  // voices are free again
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, StereoClipKeepsItsSides) {
    // Left full, right silent: the mix must not spread it over both sides.
    std::vector<int16_t> pcm;
    for (int i = 0; i < 4800; ++i) {
        pcm.push_back(static_cast<int16_t>(i % 100 < 50 ? 12000 : -12000));
        pcm.push_back(0);
    }
    AudioSource& s = MakeSource(AudioClip::FromPcm16("left", pcm, 2, 48000));
    float left = 0, right = 0;
    audio.AddMixTap([&](const float* m, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            left = std::max(left, std::fabs(m[2 * i]));
            right = std::max(right, std::fabs(m[2 * i + 1]));
        }
    });
    s.Play();
    Frames(3);
    EXPECT_NEAR(left, 12000.f / 32767, 0.02f);
    EXPECT_LT(right, 0.001f);
}

TEST(AudioDevice, WindowModeQueuesAFewFramesAheadAndPausingEmptiesTheQueue) {
    // SDL's dummy driver stands in for a sound card; it plays in real time on its own thread,
    // so only bounds are checked: the lead never runs away, whatever the timing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    RuntimeSettings settings;
    settings.headless = false;
    Runtime rt(settings);
    AudioModule& audio = rt.Module<AudioModule>();
    if (!audio.deviceOpen()) GTEST_SKIP() << "SDL has no dummy sound driver here";
    auto* s = rt.world().CreateObject("Sound")->AddComponent<AudioSource>();
    s->SetClip(ToneClip("tone", 1.0));
    s->loop = true;
    s->Play();
    for (int i = 0; i < 120; ++i) {
        rt.Frame(1.0 / 60);
        ASSERT_GE(audio.queuedDeviceFrames(), 800u) << "frame " << i;
        ASSERT_LE(audio.queuedDeviceFrames(), 7u * 800) << "frame " << i;
    }
    audio.SetPaused(true);
    EXPECT_EQ(audio.queuedDeviceFrames(), 0u);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(audio.queuedDeviceFrames(), 0u);
    EXPECT_TRUE(s->isPlaying());
}
