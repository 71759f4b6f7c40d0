// What the frame's sound costs: mixing 32 playing voices into one 60 Hz frame (800 stereo
// samples at 48 kHz), with the master limiter at work (32 voices in phase sum above -3 dBFS).
// Goal: under 0.15 ms. Run with --benchmark_repetitions and read the median.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/GameObject.h"

namespace {

// phase 0: starts from silence; a quarter turn: starts on its peak, so a start ramps in.
std::shared_ptr<AudioClip> Tone(int rate, int channels, double seconds, double hz, double phase = 0) {
    size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(0.1 * std::sin(2 * M_PI * hz * static_cast<double>(i / channels) / rate + phase));
    return AudioClip::FromFloat("tone", s, channels, rate);
}

// range(0): voices; range(1): 0 = the game's clips (48 kHz, pitch 1), 1 = resampled voices
// (44.1 kHz clips, every other one at pitch 1.25), the costly case.
void BM_MixOneFrame(benchmark::State& state) {
    Runtime rt;
    AudioModule& audio = rt.Module<AudioModule>();
    bool resampled = state.range(1) != 0;
    auto mono = Tone(resampled ? 44100 : 48000, 1, 2.0, 440);
    auto stereo = Tone(resampled ? 44100 : 48000, 2, 2.0, 330);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = rt.world().CreateObject("Voice")->AddComponent<AudioSource>();
        s->SetClip(i % 4 == 3 ? stereo : mono);  // a quarter are stereo, like the music beds
        s->loop = true;
        s->volume = 0.5f;
        if (resampled && i % 2) s->pitch = 1.25f;
        s->Play();
        sources.push_back(s);
    }
    audio.Render(800);
    if (audio.activeVoices() != state.range(0)) state.SkipWithError("not every voice plays");
    for (auto _ : state) audio.Render(800);
    state.counters["voices"] = audio.activeVoices();
    state.counters["limiterGain"] = audio.limiter().gain();
}
BENCHMARK(BM_MixOneFrame)
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({64, 0})
    ->ArgNames({"voices", "resampled"})
    ->Unit(benchmark::kMicrosecond);

// A busy frame: 8 of the 32 voices are played again every frame, so 8 tails fade out under 8
// fresh starts on a loud first sample that ramp in: the frame renders in four pieces.
void BM_MixOneFrameWithRestarts(benchmark::State& state) {
    Runtime rt;
    AudioModule& audio = rt.Module<AudioModule>();
    auto mono = Tone(48000, 1, 2.0, 440, M_PI / 2);
    auto stereo = Tone(48000, 2, 2.0, 330, M_PI / 2);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto* s = rt.world().CreateObject("Voice")->AddComponent<AudioSource>();
        s->SetClip(i % 4 == 3 ? stereo : mono);
        s->loop = true;
        s->volume = 0.5f;
        s->Play();
        sources.push_back(s);
    }
    audio.Render(800);
    size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 8; ++k) sources[next++ % sources.size()]->Play();
        audio.Render(800);
    }
    if (audio.activeVoices() != 32) state.SkipWithError("not every voice plays");
}
BENCHMARK(BM_MixOneFrameWithRestarts)->Unit(benchmark::kMicrosecond);

// The same frame through the runtime: Frame() with 32 voices and nothing else in the world.
void BM_FrameWith32Voices(benchmark::State& state) {
    Runtime rt;
    auto clip = Tone(48000, 1, 2.0, 440);
    for (int i = 0; i < 32; ++i) {
        auto* s = rt.world().CreateObject("Voice")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->loop = true;
        s->Play();
    }
    for (auto _ : state) rt.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWith32Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A streamed bed's frame: two of the game's music beds looping, decoded as they play. The
// loop runs far faster than real time, so the decoding (about 20 us of a bed's second per
// frame of it) shows here in full, where the game spreads it over the worker's time.
void BM_FrameWithTwoStreamedBeds(benchmark::State& state) {
    RuntimeSettings settings;
    settings.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    settings.headless = true;
    Runtime rt(settings);
    AudioModule& audio = rt.Module<AudioModule>();
    for (const char* name : {"bgm_1", "bgm_2"}) {
        auto clip = audio.LoadClip(name);
        if (!clip || !clip->streamed()) {
            state.SkipWithError("the beds are not baked");
            return;
        }
        auto* s = rt.world().CreateObject(name)->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->loop = true;
        s->Play();
    }
    for (auto _ : state) audio.Render(800);
    state.counters["voices"] = audio.activeVoices();
}
BENCHMARK(BM_FrameWithTwoStreamedBeds)->Unit(benchmark::kMicrosecond);

// The frame that starts a music bed: its decoder opens and its first pieces are decoded there
// (the clip itself was read ahead). Goal: well under a frame, where decoding it whole took 20 ms.
void BM_FrameStartingAStreamedBed(benchmark::State& state) {
    RuntimeSettings settings;
    settings.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    settings.headless = true;
    Runtime rt(settings);
    AudioModule& audio = rt.Module<AudioModule>();
    auto clip = audio.LoadClip("bgm_2");
    if (!clip || !clip->streamed()) {
        state.SkipWithError("the beds are not baked");
        return;
    }
    auto* s = rt.world().CreateObject("bed")->AddComponent<AudioSource>();
    s->SetClip(clip);
    for (auto _ : state) {
        s->Play();
        audio.Render(800);
        state.PauseTiming();
        s->Stop();
        audio.Render(800);  // the stop's fade
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameStartingAStreamedBed)->Unit(benchmark::kMicrosecond);

}  // namespace
