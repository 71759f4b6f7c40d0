#pragma once
// Timed sequences: C++20 coroutines that read like the steps they implement.
//   Sequence Blink() { Show(); co_await Seconds(0.2f); Hide(); }
// Waits: Seconds (scaled time), RealSeconds, NextFrame, NextPhysicsStep, EndOfFrame,
// Until(predicate); co_await another Sequence runs it as a step of this one.
// Take parameters by value and do not write capturing coroutine lambdas: their captures
// die at the first wait.
// GCC 12 destroys the temporaries of a co_await expression twice: build a predicate that
// captures anything with a destructor (a shared_ptr, a string) as a named local first,
//   auto ready = [sp] { return sp->done; }; co_await Until(ready);
// never as a temporary inside the co_await. Captures of `this` and plain values are safe.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/Recycler.h"

struct SequenceTask;

struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct promise_type {
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
        // A sequence's frame is made for every step started: the memory is reused.
        static void* operator new(std::size_t size) { return Recycler::Take(size); }
        static void operator delete(void* p, std::size_t size) noexcept { Recycler::Give(p, size); }
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Sequence() { Reset(); }
    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the current one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { None, ScaledTime, RealTime, NextFrame, PhysicsStep, EndOfFrame, Until };

struct SequenceWait {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

inline SequenceWait Seconds(double s) { return {WaitKind::ScaledTime, s, {}}; }
inline SequenceWait RealSeconds(double s) { return {WaitKind::RealTime, s, {}}; }
inline SequenceWait NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline SequenceWait NextPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }
inline SequenceWait EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline SequenceWait Until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
