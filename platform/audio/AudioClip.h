#pragma once
// A sound the game plays by name: 16-bit PCM (mono or stereo) at its own sample rate.
// Clips are shared: the cache, sources and voices hold them; the mixer's copy of the
// samples belongs to the audio module (see AudioModule).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    // Null when the bytes are not a readable OGG Vorbis stream. Its headers, declared channels,
    // rate and length are checked before anything is decoded, and the decoder works in a
    // bounded piece of memory, so a damaged file is refused rather than decoded.
    static std::shared_ptr<AudioClip> FromOgg(const std::string& name, const uint8_t* bytes, size_t size);
    // Why the bytes would be refused ("" when they look like a clip), without decoding them.
    static std::string OggProblem(const uint8_t* bytes, size_t size);
    // Interleaved samples; null when channels is not 1 or 2, the rate is not positive or the
    // sample count is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromPcm16(const std::string& name, std::vector<int16_t> samples, int channels,
                                                int frequency);
    // Float samples in -1..1 (clamped).
    static std::shared_ptr<AudioClip> FromFloat(const std::string& name, const std::vector<float>& samples,
                                                int channels, int frequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one per channel group).
    size_t samples() const { return channels_ ? data_.size() / static_cast<size_t>(channels_) : 0; }
    // Seconds.
    float length() const { return frequency_ ? static_cast<float>(static_cast<double>(samples()) / frequency_) : 0.f; }
    const std::vector<int16_t>& data() const { return data_; }

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 0;
    int frequency_ = 0;
    std::vector<int16_t> data_;
};
