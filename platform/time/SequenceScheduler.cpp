/*
 * Drives coroutines: Start runs one up to its first wait, and the three Resume passes continue
 * those whose wait is over in their phase of the frame. While a task runs, thread-local pointers
 * name it and its scheduler, and the awaiters use them to record the innermost coroutine and what
 * it waits for. Stopping only marks a task; Reap later destroys the ended ones and skips any that
 * is still running.
 */
#include "platform/time/SequenceScheduler.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/objects/Behaviour.h"
#include "platform/time/Clock.h"

static thread_local SequenceTask* g_running = nullptr;
static thread_local SequenceScheduler* g_runningScheduler = nullptr;

SequenceTask* SequenceScheduler::Running() { return g_running; }

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A nested sequence that ends hands control straight to the one awaiting it, within the same
    // resume. The outermost has no continuation, so it marks the task done and returns to Resume
    // through the no-op coroutine.
    if (auto parent = h.promise().continuation) {
        if (g_running) g_running->leaf = parent;
        return parent;
    }
    if (g_running) g_running->done = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
    // Game code does not throw; if something below it does, that sequence ends and says so.
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->log().Error("a timed sequence ended by an exception");
    if (g_running) g_running->done = true;
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    // The leaf follows the innermost coroutine, since that is the one Resume must continue. An
    // empty handle_ does not get here: await_ready has already answered true for it.
    if (g_running) g_running->leaf = handle_;
    return handle_;
}

bool SequenceWait::await_suspend(std::coroutine_handle<> h) {
    SequenceTask* t = g_running;
    if (!t || !g_runningScheduler) return false;  // not inside a scheduled sequence: go on
    t->leaf = h;
    g_runningScheduler->SetWait(*t, kind, seconds, std::move(predicate));
    return true;
}

SequenceScheduler::~SequenceScheduler() { StopEverything(); }

void SequenceScheduler::SetWait(SequenceTask& t, WaitKind kind, double seconds, std::function<bool()> predicate) {
    t.wait = kind;
    t.predicate = std::move(predicate);
    switch (kind) {
        // The frame stamp makes even Seconds(0) wait for a later frame, because ResumeFrame asks
        // for frame > stamp as well as the time.
        case WaitKind::ScaledTime: t.until = clock_.time() + seconds; t.stamp = clock_.frameCount(); break;
        case WaitKind::RealTime: t.until = clock_.realTime() + seconds; t.stamp = clock_.frameCount(); break;
        case WaitKind::PhysicsStep:
            // From inside a step (before its sequences resume), the step under way counts.
            t.stamp = clock_.physicsStepCount() - ((clock_.inPhysicsStep() && !physicsResumePhase_) ? 1 : 0);
            break;
        // A wait set during the end-of-frame pass is stamped with the next frame; otherwise the
        // test frame >= stamp would already hold in this one.
        case WaitKind::EndOfFrame: t.stamp = clock_.frameCount() + (endOfFramePhase_ ? 1 : 0); break;
        default: t.stamp = clock_.frameCount(); break;
    }
}

SequenceHandle SequenceScheduler::Start(Behaviour* owner, std::string name, Sequence sequence) {
    if (!sequence.valid()) return {};
    auto task = std::make_unique<SequenceTask>();
    task->id = nextId_++;
    task->name = std::move(name);
    task->owner = Ref<Behaviour>(owner);
    // Remembered apart from the reference, to tell a task that never had an owner from one whose
    // owner is gone.
    task->hasOwner = owner != nullptr;
    // The handle is taken before the move, which empties `sequence`; the coroutine frame itself
    // stays where it is.
    task->leaf = sequence.handle();
    task->root = std::move(sequence);
    SequenceTask* raw = task.get();
    tasks_.push_back(std::move(task));
    // The id is copied out first, since a sequence that ends without waiting is destroyed by the
    // Reap below. The handle then simply matches no task.
    SequenceHandle handle{raw->id};
    Resume(*raw);
    if (depth_ == 0) Reap();
    return handle;
}

void SequenceScheduler::Resume(SequenceTask& t) {
    // A coroutine must not be resumed while it is already running, so `running` guards against
    // re-entry.
    if (!Alive(t) || t.running) return;
    if (t.hasOwner && !t.owner) { t.stopped = true; return; }
    // Saved and restored because a running sequence may start another, which nests a Resume inside
    // this one.
    SequenceTask* prevTask = g_running;
    SequenceScheduler* prevSched = g_runningScheduler;
    g_running = &t;
    g_runningScheduler = this;
    t.running = true;
    // Cleared so that the check after the resume can tell whether a new wait was registered.
    t.wait = WaitKind::None;
    ++depth_;
    t.leaf.resume();
    --depth_;
    t.running = false;
    g_running = prevTask;
    g_runningScheduler = prevSched;
    if (t.wait == WaitKind::None && !t.done) t.done = true;  // suspended on something foreign
}

void SequenceScheduler::Stop(SequenceHandle h) {
    // Ids start at 1, so an empty handle stops nothing. A sequence that stops itself runs on to
    // its next suspension and is destroyed after that.
    for (auto& t : tasks_)
        if (t->id == h.id) t->stopped = true;
    if (depth_ == 0) Reap();
}

void SequenceScheduler::Stop(const Behaviour* owner, const std::string& name) {
    // Tasks sharing the owner and name are all stopped. Those started without an owner are passed
    // over, even when `owner` is null.
    for (auto& t : tasks_)
        if (t->hasOwner && t->owner.get() == owner && t->name == name) t->stopped = true;
    if (depth_ == 0) Reap();
}

void SequenceScheduler::StopAll(const Behaviour* owner) {
    for (auto& t : tasks_)
        if (t->hasOwner && t->owner.get() == owner) t->stopped = true;
    if (depth_ == 0) Reap();
}

void SequenceScheduler::StopEverything() {
    for (auto& t : tasks_) t->stopped = true;
    if (depth_ == 0) Reap();
}

bool SequenceScheduler::IsRunning(SequenceHandle h) const {
    for (auto& t : tasks_)
        if (t->id == h.id) return Alive(*t) && (!t->hasOwner || t->owner);
    return false;
}

bool SequenceScheduler::IsRunning(const Behaviour* owner, const std::string& name) const {
    for (auto& t : tasks_)
        if (t->hasOwner && t->owner.get() == owner && t->name == name && Alive(*t)) return true;
    return false;
}

size_t SequenceScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [this](auto& t) { return Alive(*t); }));
}

void SequenceScheduler::Reap() {
    // Kept from reap to reap; a reap asked for while one destroys frames waits for the next.
    std::vector<std::unique_ptr<SequenceTask>>& dead = reaped_;
    if (!dead.empty()) return;
    for (auto& t : tasks_)
        if ((!Alive(*t) || (t->hasOwner && !t->owner)) && !t->running) dead.push_back(std::move(t));
    if (dead.empty()) return;
    // The emptied slots go before any frame is destroyed, because a destructor that calls Stop
    // walks tasks_ and dereferences its entries.
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
    // Destroying a frame runs its locals' destructors, which may stop or start sequences.
    ++depth_;
    dead.clear();
    --depth_;
}

void SequenceScheduler::ResumeFrame() {
    uint64_t frame = clock_.frameCount();
    // Sequences started during the pass lie beyond n and are left for a later pass; Start has
    // already run them to their first wait.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        SequenceTask& t = *tasks_[i];
        if (!Alive(t) || t.running) continue;
        bool due = false;
        switch (t.wait) {
            case WaitKind::ScaledTime: due = frame > t.stamp && Clock::Reached(clock_.time(), t.until); break;
            case WaitKind::RealTime: due = frame > t.stamp && Clock::Reached(clock_.realTime(), t.until); break;
            case WaitKind::NextFrame: due = frame > t.stamp; break;
            // An empty predicate counts as true, so such a wait ends on the next frame.
            case WaitKind::Until: due = frame > t.stamp && (!t.predicate || t.predicate()); break;
            default: break;
        }
        if (due) Resume(t);
    }
    Reap();
}

void SequenceScheduler::ResumePhysicsStep() {
    physicsResumePhase_ = true;
    uint64_t step = clock_.physicsStepCount();
    size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        SequenceTask& t = *tasks_[i];
        if (Alive(t) && !t.running && t.wait == WaitKind::PhysicsStep && step > t.stamp) Resume(t);
    }
    physicsResumePhase_ = false;
    Reap();
}

void SequenceScheduler::ResumeEndOfFrame() {
    endOfFramePhase_ = true;
    uint64_t frame = clock_.frameCount();
    size_t n = tasks_.size();
    for (size_t i = 0; i < n && i < tasks_.size(); ++i) {
        SequenceTask& t = *tasks_[i];
        if (Alive(t) && !t.running && t.wait == WaitKind::EndOfFrame && frame >= t.stamp) Resume(t);
    }
    endOfFramePhase_ = false;
    Reap();
}
