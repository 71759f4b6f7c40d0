#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

// Sums of frame times drift by rounding (sixty 1/60 s frames make 0.9999999999999999 s);
// a value within a nanosecond of a whole microsecond is taken as that microsecond.
static double Snap(double t) {
    double us = std::round(t * 1e6) / 1e6;
    return std::fabs(us - t) < 1e-9 ? us : t;
}

int Clock::BeginFrame(double realDt) {
    if (realDt < 0) realDt = 0;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDt);
    previousTime_ = time_;
    previousRealTime_ = realTime_;
    realTime_ = Snap(realTime_ + realDt);
    // A long stall (a breakpoint, a suspended app) is not replayed as a burst of catching up.
    double dt = std::min(realDt, 1.0 / 3.0) * timeScale_;
    deltaTime_ = static_cast<float>(dt);
    time_ = Snap(time_ + dt);
    accumulator_ += dt;
    int steps = 0;
    // A small tolerance, so 50 frames of 1/50 s always make 50 steps despite rounding.
    while (accumulator_ + 1e-9 >= fixedDeltaTime_ && steps < maxSteps_) {
        accumulator_ -= fixedDeltaTime_;
        ++steps;
    }
    if (steps == maxSteps_ && accumulator_ >= fixedDeltaTime_) accumulator_ = 0;
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

void Clock::BeginPhysicsStep() {
    inPhysicsStep_ = true;
    fixedTime_ += fixedDeltaTime_;
    ++physicsSteps_;
}
