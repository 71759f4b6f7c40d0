#include "platform/audio/StreamWorker.h"

StreamWorker::~StreamWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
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

void StreamWorker::Run() {
    std::vector<std::shared_ptr<AudioStream>> batch;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !asked_.empty(); });
        if (stopping_) return;
        batch.swap(asked_);
        lock.unlock();
        for (auto& s : batch) {
            s->queued = false;
            s->Fill();
        }
        batch.clear();  // the last holder of a stream its voice let go frees it here
        lock.lock();
    }
}
