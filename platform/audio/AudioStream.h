#pragma once
// A streamed clip as one voice plays it: a small ring of decoded samples, read in order by the
// mixer's feed and refilled ahead of it, by a worker where there are threads (StreamWorker), else
// by the reads themselves. Reading goes on from the clip's end at its start, so a loop is
// seamless; what the voice does at the end (stop or loop) is the module's to decide. The samples
// are those of the clip decoded whole, wherever the stream starts or is sought to; a stream that
// cannot be decoded to its declared end plays silence to it (damaged() says so). While nobody
// hears the mix (`heard` false: no device, no recording, no tap) a stream decodes only the first
// frame after a start (the voice's ramp-in looks at it) and is silence from there: the voice
// moves on just the same, without the cost of decoding what nobody hears. Once heard again, it
// decodes from where it is. The pages of the clip's bytes behind the decoder go back as it
// reads on (a loop or a seek reads them again, the same bytes).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OggDecoder.h"

class AudioStream {
public:
    // Decoded frames kept: a little behind the read position (a pause goes back 5 ms), the rest ahead.
    static constexpr size_t kRingFrames = 32768;
    static constexpr size_t kBehindFrames = 4096;
    // What one read takes at most.
    static constexpr size_t kMaxRead = 8192;

    // A streamed clip (AudioClip::streamed), read from `start` on.
    AudioStream(std::shared_ptr<const AudioClip> clip, size_t start,
                std::shared_ptr<const std::atomic<bool>> heard = nullptr);

    const AudioClip& clip() const { return *clip_; }
    // The clip frame the next Read starts at.
    size_t position() const;
    // n frames (at most kMaxRead) from position() on, interleaved; the clip's start follows its end.
    void Read(int16_t* out, size_t n);
    // The next Read starts at this clip frame.
    void Seek(size_t frame);
    // Decodes ahead until the ring is full; false when there was nothing to do.
    bool Fill();
    // A worker could fill a quarter of the ring or more.
    bool wantsFill() const;
    // Some of the clip could not be decoded and plays as silence.
    bool damaged() const { return damaged_; }
    // Set while a worker has this stream in its list.
    std::atomic<bool> queued{false};

private:
    size_t Decode(int16_t* out, size_t n);
    void Restart(size_t frame);
    void SeekDecoder(size_t frame);
    void DecodeIntoRing(size_t n);
    void GiveBackRead();

    std::shared_ptr<const AudioClip> clip_;
    size_t frames_ = 0;
    size_t channels_ = 1;
    OggDecoder decoder_;
    size_t decoderAt_ = 0;  // the clip frame the decoder gives next
    bool lost_ = false;     // the decoder gave out in this lap of the clip
    size_t exactLeft_ = 0;  // frames decoded even while unheard (the first after a start)
    bool skipped_ = false;  // the decoder is not at decoderAt_: unheard frames went by
    size_t keptBytes_ = 0;  // the clip's bytes from here on may still be in memory
    std::vector<int16_t> ring_;
    std::vector<int16_t> piece_;  // a worker's decoded piece, copied into the ring under the lock
    std::shared_ptr<const std::atomic<bool>> heard_;  // null: always heard
    // Frames of the stream since it was last restarted: [kept_, end_) are in the ring, read_
    // among them; frame i of the stream is clip frame (base_ + i) % frames_.
    uint64_t kept_ = 0, read_ = 0, end_ = 0;
    size_t base_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool decoding_ = false;  // a worker decodes outside the lock
    int waiting_ = 0;        // reads and seeks waiting for it
    std::atomic<bool> damaged_{false};
};
