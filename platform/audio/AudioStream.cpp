#include "platform/audio/AudioStream.h"

#include <algorithm>
#include <cstring>

namespace {
// What a worker decodes between looks at the lock: about a twentieth of a second.
constexpr size_t kPieceFrames = 2048;
// The bytes read before the clip's pages behind the decoder are given back.
constexpr size_t kGiveBackBytes = 64 << 10;
}  // namespace

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip, size_t start, std::shared_ptr<const std::atomic<bool>> heard)
    : clip_(std::move(clip)),
      frames_(clip_->samples()),
      channels_(static_cast<size_t>(clip_->channels())),
      decoder_(clip_->ogg()->data(), clip_->ogg()->size(), clip_->decoderMemory()),
      ring_(kRingFrames * channels_),
      piece_(kPieceFrames * channels_),
      heard_(std::move(heard)) {
    Restart(std::min(start, frames_ ? frames_ - 1 : 0));
}

size_t AudioStream::position() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<size_t>((base_ + read_) % frames_);
}

// Decodes n frames at the decoder's place, on from the clip's start after its end. Where the
// decoder gives out before the clip's end, the rest of that lap is silence.
size_t AudioStream::Decode(int16_t* out, size_t n) {
    size_t done = 0;
    const bool heard = !heard_ || heard_->load(std::memory_order_relaxed);
    while (done < n) {
        if (!heard && exactLeft_ == 0) {
            // Nobody hears it: silence of the same length, the decoder left where it was.
            if (decoderAt_ == frames_) decoderAt_ = 0;
            size_t want = std::min(n - done, frames_ - decoderAt_);
            std::fill(out + done * channels_, out + (done + want) * channels_, int16_t{0});
            done += want;
            decoderAt_ = (decoderAt_ + want) % frames_;
            skipped_ = true;
            continue;
        }
        if (skipped_) SeekDecoder(decoderAt_);
        if (decoderAt_ == frames_) {
            decoderAt_ = 0;
            lost_ = !decoder_.Seek(0);
        }
        size_t want = std::min(n - done, frames_ - decoderAt_);
        if (!heard) want = std::min(want, exactLeft_);
        exactLeft_ -= std::min(exactLeft_, want);
        size_t got = lost_ ? 0 : decoder_.Read(out + done * channels_, want);
        GiveBackRead();
        if (got < want) {
            damaged_ = true;
            lost_ = true;
            std::fill(out + (done + got) * channels_, out + (done + want) * channels_, int16_t{0});
        }
        done += want;
        decoderAt_ += want;
    }
    return done;
}

void AudioStream::GiveBackRead() {
    size_t at = decoder_.byteOffset();
    if (at < keptBytes_) keptBytes_ = 0;  // gone back (a loop, a seek): everything before may be in again
    if (at - keptBytes_ < kGiveBackBytes) return;
    clip_->ogg()->GiveBack(keptBytes_, at - keptBytes_);
    keptBytes_ = at;
}

void AudioStream::SeekDecoder(size_t frame) {
    lost_ = false;
    skipped_ = false;
    exactLeft_ = frames_;  // the way there below is decoded, heard or not
    if (decoder_.Seek(frame)) {
        decoderAt_ = frame;
    } else {
        // Read from the start up to it: slower, the same samples.
        decoderAt_ = 0;
        lost_ = !decoder_.Seek(0);
        std::vector<int16_t> skip(kPieceFrames * channels_);
        while (decoderAt_ < frame) Decode(skip.data(), std::min(kPieceFrames, frame - decoderAt_));
    }
    exactLeft_ = 0;
}

void AudioStream::Restart(size_t frame) {
    SeekDecoder(frame);
    exactLeft_ = 1;
    base_ = frame;
    kept_ = read_ = end_ = 0;
}

// Under the lock, with no worker decoding.
void AudioStream::DecodeIntoRing(size_t n) {
    while (n > 0) {
        size_t at = static_cast<size_t>(end_ % kRingFrames);
        size_t k = std::min(n, kRingFrames - at);
        Decode(ring_.data() + at * channels_, k);
        end_ += k;
        n -= k;
    }
}

void AudioStream::Read(int16_t* out, size_t n) {
    n = std::min(n, kMaxRead);
    std::unique_lock<std::mutex> lock(mutex_);
    while (end_ < read_ + n) {
        if (decoding_) {
            // The worker's piece may be the one this read needs.
            ++waiting_;
            idle_.wait(lock, [&] { return !decoding_ || end_ >= read_ + n; });
            --waiting_;
            continue;
        }
        // Decode here what the worker has not yet: where there is one and it fell behind (as in
        // a run faster than real time), a quarter of the ring at once, so that the next frames
        // find it there; on a start, and without a worker (the web build), what this read needs.
        size_t need = static_cast<size_t>(read_ + n - end_);
#ifndef __EMSCRIPTEN__
        if (end_ > kept_) need = std::max(need, std::min(kRingFrames / 4, static_cast<size_t>(kept_ + kRingFrames - end_)));
#endif
        DecodeIntoRing(need);
    }
    for (size_t done = 0; done < n;) {
        size_t at = static_cast<size_t>((read_ + done) % kRingFrames);
        size_t k = std::min(n - done, kRingFrames - at);
        std::memcpy(out + done * channels_, ring_.data() + at * channels_, k * channels_ * sizeof(int16_t));
        done += k;
    }
    read_ += n;
    if (read_ > kBehindFrames) kept_ = std::max(kept_, read_ - kBehindFrames);
}

void AudioStream::Seek(size_t frame) {
    frame = std::min(frame, frames_ - 1);
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    idle_.wait(lock, [this] { return !decoding_; });
    --waiting_;
    // Still in the ring (a pause going back a little): read on from there.
    size_t keptAt = static_cast<size_t>((base_ + kept_) % frames_);
    uint64_t into = (frame + frames_ - keptAt) % frames_;
    if (kept_ + into < end_) {
        read_ = kept_ + into;
        return;
    }
    Restart(frame);
}

bool AudioStream::Fill() {
    bool did = false;
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        size_t room = static_cast<size_t>(kept_ + kRingFrames - end_);
        // A read or seek waiting for the decoder goes first.
        if (decoding_ || room == 0 || waiting_ > 0) return did;
        size_t n = std::min(room, kPieceFrames);
        decoding_ = true;
        lock.unlock();
        Decode(piece_.data(), n);
        lock.lock();
        // The reader moves only forward while a piece is decoded, so the room is still there.
        for (size_t done = 0; done < n;) {
            size_t at = static_cast<size_t>((end_ + done) % kRingFrames);
            size_t k = std::min(n - done, kRingFrames - at);
            std::memcpy(ring_.data() + at * channels_, piece_.data() + done * channels_, k * channels_ * sizeof(int16_t));
            done += k;
        }
        end_ += n;
        decoding_ = false;
        did = true;
        lock.unlock();
        idle_.notify_all();
    }
}

bool AudioStream::wantsFill() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !decoding_ && kept_ + kRingFrames - end_ >= kRingFrames / 4;
}
