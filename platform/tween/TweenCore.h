#pragma once
// One running value tween: its timing (delay, loops, ease) and, in a subclass, what it
// drives. Made by Tween's shortcuts, owned and advanced by the TweenModule.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/core/Recycler.h"
#include "platform/objects/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

class TweenCore {
public:
    virtual ~TweenCore() = default;
    // A tween is made for every little move of play: the memory is reused.
    static void* operator new(std::size_t size) { return Recycler::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { Recycler::Give(p, size); }

    // Advances by `delta` seconds of its own time; false once it has ended.
    bool Advance(double delta);
    // Ends it now: at its final value (and with its on-complete) when `complete`, else where it is.
    void Kill(bool complete);
    bool dead() const { return dead_; }
    // What the tween drives (for killing every tween of an object); null for free tweens.
    const Object* key() const { return key_; }

    // Settings, set before its first step.
    float duration = 1;
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultEaseOvershoot;
    float period = kDefaultEasePeriod;
    TweenUpdate update = TweenUpdate::Normal;
    bool relative = false;
    float lookAhead = -1;  // paths: below 0, no turning
    std::function<void()> onComplete;
    // The frame and physics step it was made in: it first moves in a later one.
    uint64_t frameStamp = 0, stepStamp = 0;
    uint64_t steppedFrame = 0;  // the last frame it moved in

    bool started() const { return started_; }
    int completedLoops() const { return completedLoops_; }
    double elapsed() const { return position_; }

protected:
    // Links the tween to what it drives; the tween ends silently once that is destroyed.
    void Link(const Object* key, const Ref<Object>& life) { key_ = key; life_ = life; linked_ = key != nullptr; }
    bool TargetAlive() const { return !linked_ || life_.get() != nullptr; }
    // Reads the start values (at the end of the delay); false when there is nothing to drive.
    virtual bool Startup() = 0;
    // Sets the value at eased fraction f of the change (f may leave 0..1 for Back and Elastic).
    // `backward` is true on the way back of a yoyo loop.
    virtual void Apply(float f, bool backward) = 0;
    // Incremental loops: moves start and end on by one change.
    virtual void ShiftLoop() {}

private:
    void ApplyAt(double position, bool backward);
    bool Backward(int loopIndex) const { return loopType == LoopType::Yoyo && loopIndex % 2 == 1; }
    void Finish();

    const Object* key_ = nullptr;
    Ref<Object> life_;
    bool linked_ = false;
    double elapsedDelay_ = 0;
    double position_ = 0;
    int completedLoops_ = 0;
    bool delayDone_ = false;
    bool started_ = false;
    bool dead_ = false;
};
