#pragma once
// A sound the game plays by name: 16-bit PCM (mono or stereo) at its own sample rate.
// Clips are shared: the cache, sources and voices hold them; the mixer's copy of the samples
// belongs to the audio module (see AudioModule). A long clip (the music and ambience beds) keeps
// only its OGG bytes and is decoded a piece at a time while it plays (see AudioStream). A short
// one read from OGG keeps its bytes too, so that once the mixer holds its samples the clip can
// let go of its own copy (LetGoOfSamples) and decode them again when asked (Decode). Bytes read
// from a file are its mapped pages, given back once decoded (see MappedFile).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MappedFile.h"

class OggDecoder;

class AudioClip {
public:
    // Clips longer than this are kept compressed and decoded as they play.
    static constexpr double kStreamedSeconds = 5;

    // Null when the bytes are not a readable OGG Vorbis stream. Its headers, declared channels,
    // rate and length are checked before anything is decoded, and the decoder works in a
    // bounded piece of memory, so a damaged file is refused rather than decoded. A clip longer
    // than kStreamedSeconds is streamed, a shorter one decoded whole; `streamed` says which.
    static std::shared_ptr<AudioClip> FromOgg(const std::string& name, const uint8_t* bytes, size_t size);
    static std::shared_ptr<AudioClip> FromOgg(const std::string& name, const uint8_t* bytes, size_t size,
                                              bool streamed);
    // The same from a file's bytes, which the clip then holds instead of a copy.
    static std::shared_ptr<AudioClip> FromOgg(const std::string& name, MappedFile bytes);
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
    size_t samples() const { return frames_; }
    // Seconds.
    float length() const { return frequency_ ? static_cast<float>(static_cast<double>(samples()) / frequency_) : 0.f; }
    // The samples of a clip decoded whole while it holds them; empty for a streamed one and
    // once they were let go of.
    const std::vector<int16_t>& data() const { return data_; }
    bool holdsSamples() const { return !data_.empty(); }
    // The samples of a clip decoded whole: its own, else decoded again from its OGG bytes (the
    // same samples). Empty for a streamed clip.
    std::vector<int16_t> Decode() const;
    // Drops the samples of a short clip that can decode them again (read from OGG); a clip made
    // from PCM keeps them. The mixer's copy is not the clip's: playing it is unchanged.
    void LetGoOfSamples();
    // The loudest channel of sample frame `frame`, in -1..1 of full scale (0 past the end).
    float PeakAt(size_t frame) const;

    bool streamed() const { return streamed_; }
    // The OGG bytes (of a streamed clip, or a short one read from OGG), and the memory a
    // streamed clip's decoder works in.
    const std::shared_ptr<const MappedFile>& ogg() const { return ogg_; }
    size_t decoderMemory() const { return decoderMemory_; }

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> FromBytes(const std::string& name, std::shared_ptr<const MappedFile> ogg,
                                                std::optional<bool> streamed);
    static std::vector<int16_t> DecodeWhole(OggDecoder& d);
    std::string name_;
    int channels_ = 0;
    int frequency_ = 0;
    size_t frames_ = 0;
    std::vector<int16_t> data_;
    int16_t firstFrame_[2] = {0, 0};  // kept when the samples are let go of: a start reads it
    bool streamed_ = false;
    std::shared_ptr<const MappedFile> ogg_;
    size_t decoderMemory_ = 0;
};
