#include <gtest/gtest.h>

// The extensions' prototypes (OpenAL Soft's headers keep them behind this).
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <vector>

#include "platform/audio/LoopbackMixer.h"

namespace {

// One device and context with a few kinds of sources: a pitched mono loop, a stereo clip that
// ends within the first renders, a stream of three queued buffers, and a source whose gain
// changes (so the next render ramps from where the last one ended).
struct Mixer {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources, buffers;

    Mixer() {
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, 48000, 0};
        context = alcCreateContext(device, attrs);
        alcMakeContextCurrent(context);
        auto buffer = [&](int channels, size_t frames, int rate, double hz) {
            std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
            for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(12000 * std::sin(i * hz / rate));
            ALuint b = 0;
            alGenBuffers(1, &b);
            alBufferData(b, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                         static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
            buffers.push_back(b);
            return b;
        };
        auto source = [&] {
            ALuint s = 0;
            alGenSources(1, &s);
            sources.push_back(s);
            return s;
        };
        ALuint loop = source();
        alSourcei(loop, AL_BUFFER, static_cast<ALint>(buffer(1, 700, 44100, 3.0)));
        alSourcei(loop, AL_LOOPING, AL_TRUE);
        alSourcef(loop, AL_PITCH, 1.3f);
        alSourcePlay(loop);
        ALuint once = source();
        alSourcei(once, AL_BUFFER, static_cast<ALint>(buffer(2, 1500, 48000, 5.0)));
        alSourcei(once, AL_SAMPLE_OFFSET, 300);
        alSourcePlay(once);
        ALuint stream = source();
        ALuint pieces[3] = {buffer(1, 1000, 48000, 2.0), buffer(1, 400, 48000, 7.0), buffer(1, 2600, 48000, 1.0)};
        alSourceQueueBuffers(stream, 3, pieces);
        alSourcePlay(stream);
        ALuint fading = source();
        alSourcei(fading, AL_BUFFER, static_cast<ALint>(buffer(1, 9000, 48000, 4.0)));
        alSourcef(fading, AL_GAIN, 0.8f);
        alSourcePlay(fading);
    }
    ~Mixer() {
        alcMakeContextCurrent(context);
        alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    std::vector<float> Render(size_t frames) {
        alcMakeContextCurrent(context);
        std::vector<float> out(frames * 2);
        alcRenderSamplesSOFT(device, out.data(), static_cast<ALCsizei>(frames));
        return out;
    }
    void Skip(size_t frames) {
        alcMakeContextCurrent(context);
        LoopbackMixer::Skip(device, frames);
    }
    void SetGain(float g) {
        alcMakeContextCurrent(context);
        alSourcef(sources[3], AL_GAIN, g);
    }
    struct State {
        ALint state, processed;
        ALdouble offset;
    };
    std::vector<State> States() {
        alcMakeContextCurrent(context);
        std::vector<State> all;
        for (ALuint s : sources) {
            State st{};
            alGetSourcei(s, AL_SOURCE_STATE, &st.state);
            alGetSourcei(s, AL_BUFFERS_PROCESSED, &st.processed);
            alGetSourcedSOFT(s, AL_SAMPLE_OFFSET, &st.offset);
            all.push_back(st);
        }
        return all;
    }
};

}  // namespace

// A mix nobody hears moves its sources on exactly as rendering it would: the same states,
// offsets and finished pieces, and the renders after it give the very same samples.
TEST(LoopbackMixer, SkippingMovesSourcesOnAsRendering) {
    for (size_t frames : {size_t{1}, size_t{799}, size_t{800}, size_t{1300}, size_t{4801}}) {
        SCOPED_TRACE(frames);
        Mixer heard, unheard;
        for (int round = 0; round < 3; ++round) {
            heard.Render(frames);
            unheard.Skip(frames);
            auto a = heard.States(), b = unheard.States();
            for (size_t i = 0; i < a.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(a[i].state, b[i].state);
                EXPECT_EQ(a[i].processed, b[i].processed);
                EXPECT_EQ(a[i].offset, b[i].offset);
            }
            heard.SetGain(0.3f + 0.2f * static_cast<float>(round));
            unheard.SetGain(0.3f + 0.2f * static_cast<float>(round));
        }
        EXPECT_EQ(heard.Render(frames), unheard.Render(frames));
    }
}

// Sources that stop are stopped by a skip too, a looping one never is.
TEST(LoopbackMixer, SkippingPastTheEndStopsAllButLoops) {
    Mixer m;
    m.Skip(48000);
    auto s = m.States();
    EXPECT_EQ(s[0].state, AL_PLAYING);
    for (size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i].state, AL_STOPPED) << i;
    EXPECT_EQ(s[2].processed, 3);
}
