#pragma once
// An OGG Vorbis stream read from bytes in memory, a piece at a time. Its headers, declared
// channels, rate and length are checked before anything is decoded, and the decoder works in a
// bounded piece of memory, so a damaged stream is refused rather than decoded. The samples are
// the same however the stream is read: whole, in pieces, or from a position sought to.
#include <cstddef>
#include <cstdint>
#include <memory>

struct stb_vorbis;

class OggDecoder {
public:
    // The memory a decoder may work in while its stream is checked; a damaged stream asking for
    // more is refused by the decoder's own bookkeeping rather than reaching the allocator.
    static constexpr size_t kCheckMemory = 4 << 20;

    // memory: what the decoder works in (memoryNeeded() of a decoder that checked the stream).
    OggDecoder(const uint8_t* bytes, size_t size, size_t memory = kCheckMemory);
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Why the stream is refused, or null.
    const char* problem() const { return problem_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // Sample frames, as the stream declares (its last page's position).
    uint64_t frames() const { return frames_; }
    // What a decoder of this stream works in, with a margin.
    size_t memoryNeeded() const { return memoryNeeded_; }

    // Up to n frames from where the decoder is, interleaved; fewer only where the stream ends
    // or cannot be decoded further.
    size_t Read(int16_t* out, size_t n);
    // The next Read starts at this frame; false where the stream cannot be sought.
    bool Seek(uint64_t frame);
    // How far into the bytes the decoder has read.
    size_t byteOffset() const;

private:
    std::unique_ptr<char[]> memory_;
    stb_vorbis* v_ = nullptr;
    int channels_ = 0, rate_ = 0;
    uint64_t frames_ = 0;
    size_t memoryNeeded_ = 0;
    const char* problem_ = nullptr;
};
