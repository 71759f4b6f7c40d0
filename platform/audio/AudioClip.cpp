/*
 * Builds clips from OGG bytes or PCM samples and decides what each one keeps in memory. The OGG
 * factories meet in FromBytes, which either keeps the compressed bytes for streaming or decodes
 * everything and goes on through FromPcm16, as FromFloat does. A short OGG clip ends up with both
 * samples and bytes, and it is the bytes that allow LetGoOfSamples to drop the samples and Decode
 * to make them again. The frame count and first frame are stored apart, so they outlive the
 * samples.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/audio/OggDecoder.h"

std::string AudioClip::OggProblem(const uint8_t* bytes, size_t size) {
    OggDecoder d(bytes, size);
    return d.problem() ? d.problem() : "";
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, const uint8_t* bytes, size_t size) {
    // The bytes are copied, so the caller's buffer need not outlive the call.
    return FromBytes(name, std::make_shared<const MappedFile>(std::vector<uint8_t>(bytes, bytes + size)), std::nullopt);
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, const uint8_t* bytes, size_t size,
                                              bool streamed) {
    return FromBytes(name, std::make_shared<const MappedFile>(std::vector<uint8_t>(bytes, bytes + size)), streamed);
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, MappedFile bytes) {
    return FromBytes(name, std::make_shared<const MappedFile>(std::move(bytes)), std::nullopt);
}

// Streamed when `streamed` says so, else when longer than kStreamedSeconds.
std::shared_ptr<AudioClip> AudioClip::FromBytes(const std::string& name, std::shared_ptr<const MappedFile> ogg,
                                                std::optional<bool> streamed) {
    OggDecoder d(ogg->data(), ogg->size());
    if (d.problem()) return nullptr;
    // A given `streamed` wins over the length. Otherwise the comparison is strict: at 44100 Hz,
    // 220500 frames are decoded whole and 220501 are streamed.
    if (streamed.value_or(static_cast<double>(d.frames()) > kStreamedSeconds * d.rate())) {
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->name_ = name;
        clip->channels_ = d.channels();
        clip->frequency_ = d.rate();
        // The declared length: a stream that cannot be decoded that far plays silence to its end.
        clip->frames_ = static_cast<size_t>(d.frames());
        clip->streamed_ = true;
        clip->decoderMemory_ = d.memoryNeeded();
        ogg->GiveBackAll();  // the check read its headers and its last page; a stream reads them again
        clip->ogg_ = std::move(ogg);
        return clip;
    }
    auto clip = FromPcm16(name, DecodeWhole(d), d.channels(), d.rate());
    ogg->GiveBackAll();  // read again only if the samples are let go of and asked for
    // Having ogg_ on a clip that is not streamed is what marks its samples as replaceable. A
    // stream that yields no frames gives null instead of an empty clip.
    if (clip && clip->samples() > 0) clip->ogg_ = std::move(ogg);
    return clip && clip->samples() > 0 ? clip : nullptr;
}

std::vector<int16_t> AudioClip::DecodeWhole(OggDecoder& d) {
    std::vector<int16_t> samples(static_cast<size_t>(d.frames()) * static_cast<size_t>(d.channels()));
    // A stream that ends before its declared length is cut there, one that goes on past it at
    // its length.
    samples.resize(d.Read(samples.data(), static_cast<size_t>(d.frames())) * static_cast<size_t>(d.channels()));
    return samples;
}

std::vector<int16_t> AudioClip::Decode() const {
    // Tested first, because a streamed clip has ogg_ too and would otherwise be decoded whole
    // here.
    if (streamed_) return {};
    if (holdsSamples() || !ogg_) return data_;
    // A new decoder each time, so decoding starts from the first frame.
    OggDecoder d(ogg_->data(), ogg_->size());
    std::vector<int16_t> samples = DecodeWhole(d);
    ogg_->GiveBackAll();
    return samples;
}

void AudioClip::LetGoOfSamples() {
    if (streamed_ || !ogg_) return;
    // Swapping with an empty vector releases the memory, which clear() would not promise. length()
    // and samples() still answer, as they use frames_.
    std::vector<int16_t>().swap(data_);
}

float AudioClip::PeakAt(size_t frame) const {
    if (frame >= frames_ || streamed_) return 0;
    const auto channels = static_cast<size_t>(channels_);
    std::vector<int16_t> decoded;
    // Right only for frame 0 of a clip whose samples were let go of; the branches below replace it
    // in the other cases. This lets the common start at 0 avoid a decode.
    const int16_t* at = firstFrame_;
    if (holdsSamples()) {
        at = data_.data() + frame * channels;
    } else if (frame > 0) {
        decoded = Decode();  // a start part-way into a clip let go of: rare
        // frames_ comes from the first decode, so the new result is measured before it is indexed.
        if (decoded.size() < (frame + 1) * channels) return 0;
        at = decoded.data() + frame * channels;
    }
    float peak = 0;
    // Dividing by 32768 maps the lowest sample, -32768, to exactly 1.
    for (size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(static_cast<float>(at[c]) / 32768.f));
    return peak;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(const std::string& name, std::vector<int16_t> samples, int channels,
                                                int frequency) {
    if ((channels != 1 && channels != 2) || frequency <= 0) return nullptr;
    // Half a stereo frame is refused, so later frame arithmetic stays within the data. No samples
    // at all passes and gives a clip of zero frames.
    if (samples.size() % static_cast<size_t>(channels) != 0) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = samples.size() / static_cast<size_t>(channels);
    clip->data_ = std::move(samples);
    // The size test leaves firstFrame_ at zero for an empty clip. A mono clip fills only the first
    // slot.
    for (size_t c = 0; c < static_cast<size_t>(channels) && c < clip->data_.size(); ++c) clip->firstFrame_[c] = clip->data_[c];
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(const std::string& name, const std::vector<float>& samples,
                                                int channels, int frequency) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Without the clamp, a value beyond full scale would not fit in 16 bits.
        float s = std::clamp(samples[i], -1.f, 1.f);
        // Scaling by 32767 keeps both ends in range: 1 becomes 32767, -1 becomes -32767 and 0.5
        // rounds to 16384.
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.f));
    }
    return FromPcm16(name, std::move(pcm), channels, frequency);
}
