#pragma once
// Owns and resumes every running sequence of a runtime. Frames of finished or stopped
// sequences are destroyed at a safe point, never while they run.
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Object.h"
#include "platform/time/Sequence.h"

class Behaviour;
class Clock;

struct SequenceTask {
    uint64_t id = 0;
    std::string name;
    Ref<Behaviour> owner;
    bool hasOwner = false;
    Sequence root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t stamp = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool stopped = false;
    bool running = false;

    static void* operator new(std::size_t size) { return Recycler::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycler::Give(p, size); }
};

class SequenceScheduler {
public:
    explicit SequenceScheduler(Clock& clock) : clock_(clock) {}
    ~SequenceScheduler();

    // Runs the sequence at once up to its first wait. A null owner means the runtime owns it.
    SequenceHandle Start(Behaviour* owner, std::string name, Sequence sequence);
    void Stop(SequenceHandle handle);
    void Stop(const Behaviour* owner, const std::string& name);
    void StopAll(const Behaviour* owner);
    void StopEverything();
    bool IsRunning(SequenceHandle handle) const;
    bool IsRunning(const Behaviour* owner, const std::string& name) const;
    size_t runningCount() const;

    // Phases of the frame.
    void ResumeFrame();
    void ResumePhysicsStep();
    void ResumeEndOfFrame();

    // The task being resumed now (waits register themselves with it).
    static SequenceTask* Running();
    void SetWait(SequenceTask& task, WaitKind kind, double seconds, std::function<bool()> predicate);

private:
    void Resume(SequenceTask& task);
    void Reap();
    bool Alive(const SequenceTask& t) const { return !t.done && !t.stopped; }

    Clock& clock_;
    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    std::vector<std::unique_ptr<SequenceTask>> reaped_;  // being destroyed by Reap
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool physicsResumePhase_ = false;
    bool endOfFramePhase_ = false;
};
