/*
 * Callers put streams and jobs on two lists under mutex_. One thread, started by the first entry,
 * swaps both lists out and works through them unlocked, so decoding does not hold callers up. The
 * destructor lets the batch in hand finish, then drops whatever is still listed.
 */
#include "platform/audio/StreamWorker.h"

StreamWorker::~StreamWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so Run cannot miss it between testing its condition and going to
        // sleep.
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void StreamWorker::Ask(const std::shared_ptr<AudioStream>& stream) {
#ifndef __EMSCRIPTEN__
    if (stream->queued.exchange(true)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.push_back(stream);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
#else
    (void)stream;
#endif
}

void StreamWorker::Do(std::function<void()> job) {
#ifndef __EMSCRIPTEN__
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
#else
    (void)job;
#endif
}

void StreamWorker::Run() {
    std::vector<std::shared_ptr<AudioStream>> batch;
    std::vector<std::function<void()>> jobs;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !asked_.empty() || !jobs_.empty(); });
        if (stopping_) return;
        batch.swap(asked_);
        jobs.swap(jobs_);
        lock.unlock();
        // Streams first: a voice plays them now, a clip read ahead waits for its first play.
        for (auto& s : batch) {
            // Cleared before Fill, so an Ask arriving during the fill lists the stream again
            // instead of being lost.
            s->queued = false;
            s->Fill();
        }
        batch.clear();  // the last holder of a stream its voice let go frees it here
        for (auto& job : jobs) job();
        jobs.clear();
        lock.lock();
    }
}
