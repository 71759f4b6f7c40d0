#include "platform/tween/TweenCore.h"

namespace {
// Steps this close to a loop's end count as reaching it, so boundaries land on end values.
constexpr double kBoundary = 1e-6;
}

bool TweenCore::Advance(double delta) {
    if (dead_) return false;
    if (!TargetAlive()) {
        dead_ = true;  // the object went away: end without a word and without on-complete
        return false;
    }
    if (!delayDone_) {
        elapsedDelay_ += delta;
        if (elapsedDelay_ + kBoundary < delay) return true;
        delta = elapsedDelay_ > delay ? elapsedDelay_ - delay : 0;
        delayDone_ = true;
    }
    if (!started_) {
        started_ = true;
        if (!Startup()) {
            dead_ = true;
            return false;
        }
    }
    position_ += delta;
    while (position_ + kBoundary >= duration) {
        ++completedLoops_;
        if (loops >= 0 && completedLoops_ >= loops) {
            ApplyAt(duration, Backward(completedLoops_ - 1));
            Finish();
            return false;
        }
        if (loopType == LoopType::Incremental) ShiftLoop();
        if (duration <= 0) {  // an endless loop of nothing: once per step is enough
            position_ = 0;
            break;
        }
        position_ -= duration;
        if (position_ < kBoundary) position_ = 0;
    }
    // Exactly on a boundary the new loop starts at its beginning, which is where the last one
    // ended for yoyo loops.
    ApplyAt(position_, Backward(completedLoops_));
    return true;
}

void TweenCore::ApplyAt(double position, bool backward) {
    float t = static_cast<float>(backward ? duration - position : position);
    Apply(EvaluateEase(ease, t, duration, overshoot, period), backward);
}

void TweenCore::Kill(bool complete) {
    if (dead_) return;
    if (complete && TargetAlive()) {
        if (!started_) {
            started_ = true;
            if (!Startup()) {
                dead_ = true;
                return;
            }
        }
        // Endless tweens complete at the end of the loop they are in.
        int last = loops >= 0 ? loops - 1 : completedLoops_;
        if (loopType == LoopType::Incremental)
            for (int i = completedLoops_; i < last; ++i) ShiftLoop();
        ApplyAt(duration, Backward(last));
        Finish();
        return;
    }
    dead_ = true;
}

void TweenCore::Finish() {
    dead_ = true;
    // Moved out first: the handler may start new tweens or kill this one's handle.
    auto done = std::move(onComplete);
    onComplete = nullptr;
    if (done) done();
}
