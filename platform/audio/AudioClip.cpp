#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The one copy of the decoder in the game.
#include <stb/stb_vorbis.h>

namespace {

// Limits of a clip the game would ever play; a stream declaring more is damaged.
constexpr int kLowestRate = 4000, kHighestRate = 192000;
constexpr uint64_t kLongestSeconds = 600;
// The decoder works inside this much memory; a damaged stream asking for more is refused
// by the decoder's own bookkeeping rather than reaching the allocator with a huge size.
constexpr int kDecoderMemory = 4 << 20;

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

bool CommentHeaderFits(const uint8_t* b, size_t size);

// The first Ogg page must start the stream and carry a whole Vorbis identification header
// (type 1, "vorbis", version 0, 1 or 2 channels, a sane rate, block sizes 64..8192).
const char* HeaderProblem(const uint8_t* b, size_t size) {
    if (!b || size < 28 || std::memcmp(b, "OggS", 4) != 0 || b[4] != 0 || !(b[5] & 0x02))
        return "not an Ogg stream";
    size_t body = 27 + static_cast<size_t>(b[26]);
    if (size < body + 30) return "the first page is cut short";
    const uint8_t* id = b + body;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || Le32(id + 7) != 0) return "not a Vorbis stream";
    uint32_t rate = Le32(id + 12);
    int block0 = id[28] & 15, block1 = id[28] >> 4;
    if (id[11] != 1 && id[11] != 2) return "not mono or stereo";
    if (rate < static_cast<uint32_t>(kLowestRate) || rate > static_cast<uint32_t>(kHighestRate))
        return "a sample rate out of 4000..192000";
    if (block0 < 6 || block1 > 13 || block0 > block1 || !(id[29] & 1)) return "a damaged Vorbis header";
    if (!CommentHeaderFits(b, size)) return "a damaged comment header";
    return nullptr;
}

// Every length in the comment header (vendor, count, each comment) must fit inside it: the
// decoder trusts them, and a length of 0xffffffff makes it write far outside its memory.
bool CommentsFit(const std::string& p) {
    if (p.size() < 11 || p[0] != 3 || p.compare(1, 6, "vorbis") != 0) return false;
    auto u8 = reinterpret_cast<const uint8_t*>(p.data());
    size_t at = 7;
    auto length = [&](uint64_t& out) {
        if (p.size() - at < 4) return false;
        out = Le32(u8 + at);
        at += 4;
        return out <= p.size() - at;
    };
    uint64_t n = 0, count = 0;
    if (!length(n)) return false;
    at += n;
    if (p.size() - at < 4) return false;
    count = Le32(u8 + at);
    at += 4;
    if (count > (p.size() - at) / 4) return false;
    for (uint64_t i = 0; i < count; ++i) {
        if (!length(n)) return false;
        at += n;
    }
    return true;
}

// The stream's second packet, the comment header, gathered across its pages and checked.
bool CommentHeaderFits(const uint8_t* b, size_t size) {
    std::string packet;
    int index = 0;
    size_t pos = 0;
    while (size - pos >= 27) {
        if (std::memcmp(b + pos, "OggS", 4) != 0) return false;
        size_t segments = b[pos + 26];
        size_t data = pos + 27 + segments;
        if (data > size) return false;
        for (size_t i = 0; i < segments; ++i) {
            size_t n = b[pos + 27 + i];
            if (size - data < n) return false;
            if (index == 1) packet.append(reinterpret_cast<const char*>(b + data), n);
            data += n;
            if (n < 255 && index++ == 1) return CommentsFit(packet);
        }
        pos = data;
    }
    return false;
}

// An open decoder over a stream whose headers, declared channels, rate and length are sane.
struct Decoder {
    std::unique_ptr<char[]> memory{new char[kDecoderMemory]};
    stb_vorbis* v = nullptr;
    int channels = 0, rate = 0;
    uint64_t frames = 0;
    const char* problem = nullptr;

    Decoder(const uint8_t* bytes, size_t size) {
        if (size > static_cast<size_t>(INT32_MAX)) { problem = "too big"; return; }
        if ((problem = HeaderProblem(bytes, size))) return;
        stb_vorbis_alloc alloc{memory.get(), kDecoderMemory};
        int error = 0;
        v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, &alloc);
        if (!v) { problem = "the decoder refuses its headers"; return; }
        stb_vorbis_info info = stb_vorbis_get_info(v);
        channels = info.channels;
        rate = static_cast<int>(info.sample_rate);
        // The declared length (the last page's position) sizes the samples before any is decoded.
        frames = stb_vorbis_stream_length_in_samples(v);
        if ((channels != 1 && channels != 2) || rate < kLowestRate || rate > kHighestRate) problem = "damaged headers";
        else if (frames == 0 || frames > kLongestSeconds * static_cast<uint64_t>(rate)) problem = "a length of no sound or over 10 minutes";
    }
    ~Decoder() {
        if (v) stb_vorbis_close(v);
    }
};

}  // namespace

std::string AudioClip::OggProblem(const uint8_t* bytes, size_t size) {
    Decoder d(bytes, size);
    return d.problem ? d.problem : "";
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, const uint8_t* bytes, size_t size) {
    Decoder d(bytes, size);
    if (d.problem) return nullptr;
    std::vector<int16_t> samples(static_cast<size_t>(d.frames) * static_cast<size_t>(d.channels));
    size_t done = 0;
    while (done < samples.size()) {
        int n = stb_vorbis_get_frame_short_interleaved(d.v, d.channels, samples.data() + done,
                                                       static_cast<int>(samples.size() - done));
        if (n <= 0) break;
        done += static_cast<size_t>(n) * static_cast<size_t>(d.channels);
    }
    // A stream that ends before its declared length is cut there, one that goes on past it at
    // its length.
    samples.resize(done);
    if (done == 0) return nullptr;
    return FromPcm16(name, std::move(samples), d.channels, d.rate);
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
