#pragma once
// One thread that decodes ahead for the streams the sound module asks it to (AudioStream::Fill),
// and reads the clips it is given to read ahead (Do), one after another.
// What it decodes is the same whenever it runs: the streams' reads decode themselves what it has
// not yet. The web build has no threads: there Ask does nothing and the reads decode in the frame.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioStream.h"

class StreamWorker {
public:
    StreamWorker() = default;
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // Fills the stream soon, if it is not in the list already.
    void Ask(const std::shared_ptr<AudioStream>& stream);
    // Runs the job on the worker soon, after those given before it (not on the web build).
    void Do(std::function<void()> job);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<AudioStream>> asked_;
    std::vector<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // started on the first ask
};
