#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The one copy of the decoder in the game.
#include <stb/stb_vorbis.h>

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) return nullptr;
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(bytes, static_cast<int>(size), &channels, &rate, &decoded);
    if (frames < 0 || !decoded) {
        std::free(decoded);
        return nullptr;
    }
    std::vector<int16_t> samples(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    return FromPcm16(name, std::move(samples), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(const std::string& name, std::vector<int16_t> samples, int channels,
                                                int frequency) {
    if ((channels != 1 && channels != 2) || frequency <= 0) return nullptr;
    if (samples.size() % static_cast<size_t>(channels) != 0) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(const std::string& name, const std::vector<float>& samples,
                                                int channels, int frequency) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = std::clamp(samples[i], -1.f, 1.f);
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.f));
    }
    return FromPcm16(name, std::move(pcm), channels, frequency);
}
