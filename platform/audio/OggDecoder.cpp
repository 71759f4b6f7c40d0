#include "platform/audio/OggDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// The one copy of the decoder in the game.
#include <stb/stb_vorbis.h>

namespace {

// Limits of a clip the game would ever play; a stream declaring more is damaged.
constexpr int kLowestRate = 4000, kHighestRate = 192000;
constexpr uint64_t kLongestSeconds = 600;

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

}  // namespace

OggDecoder::OggDecoder(const uint8_t* bytes, size_t size, size_t memory) {
    if (size > static_cast<size_t>(INT32_MAX) || memory > static_cast<size_t>(INT32_MAX)) { problem_ = "too big"; return; }
    if ((problem_ = HeaderProblem(bytes, size))) return;
    memory_.reset(new char[memory]);
    stb_vorbis_alloc alloc{memory_.get(), static_cast<int>(memory)};
    int error = 0;
    v_ = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, &alloc);
    if (!v_) { problem_ = "the decoder refuses its headers"; return; }
    stb_vorbis_info info = stb_vorbis_get_info(v_);
    channels_ = info.channels;
    rate_ = static_cast<int>(info.sample_rate);
    memoryNeeded_ = static_cast<size_t>(info.setup_memory_required) + info.setup_temp_memory_required +
                    info.temp_memory_required + 4096;
    // The declared length (the last page's position) sizes the samples before any is decoded.
    frames_ = stb_vorbis_stream_length_in_samples(v_);
    if ((channels_ != 1 && channels_ != 2) || rate_ < kLowestRate || rate_ > kHighestRate) problem_ = "damaged headers";
    else if (frames_ == 0 || frames_ > kLongestSeconds * static_cast<uint64_t>(rate_)) problem_ = "a length of no sound or over 10 minutes";
}

OggDecoder::~OggDecoder() {
    if (v_) stb_vorbis_close(v_);
}

size_t OggDecoder::Read(int16_t* out, size_t n) {
    if (problem_) return 0;
    size_t done = 0;
    while (done < n) {
        size_t ask = std::min<size_t>(n - done, 1 << 20);
        int got = stb_vorbis_get_samples_short_interleaved(v_, channels_, out + done * static_cast<size_t>(channels_),
                                                           static_cast<int>(ask * static_cast<size_t>(channels_)));
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

size_t OggDecoder::byteOffset() const { return v_ ? stb_vorbis_get_file_offset(v_) : 0; }

bool OggDecoder::Seek(uint64_t frame) {
    if (problem_) return false;
    if (frame == 0) return stb_vorbis_seek_start(v_) != 0;
    return frame < frames_ && stb_vorbis_seek(v_, static_cast<unsigned>(frame)) != 0;
}
