#pragma once
// Game time: scaled time (stops at time scale 0), real time, the physics step, counters.
#include <cmath>
#include <cstdint>

class Clock {
public:
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    // The clock as the previous frame left it: time() - previousTime() is this frame's step,
    // without the rounding of deltaTime().
    double previousTime() const { return previousTime_; }
    double previousRealTime() const { return previousRealTime_; }
    // Seconds of the current frame, or the physics step inside a physics step.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float s) { if (s > 0) fixedDeltaTime_ = s; }
    int maxPhysicsStepsPerFrame() const { return maxSteps_; }
    void SetMaxPhysicsStepsPerFrame(int n) { maxSteps_ = n < 1 ? 1 : n; }
    double fixedTime() const { return fixedTime_; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t physicsStepCount() const { return physicsSteps_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Whether a moment has come by `now`, both to the nearest microsecond (the grain of the
    // clock's sums): a wait of 0.3f s (0.30000001) is over after 18 frames of 1/60 s.
    static bool Reached(double now, double moment) { return std::llround(now * 1e6) >= std::llround(moment * 1e6); }

    // Starts a frame of dt real seconds; returns how many physics steps it runs.
    int BeginFrame(double realDt);
    void BeginPhysicsStep();
    void EndPhysicsStep() { inPhysicsStep_ = false; }

private:
    double time_ = 0, realTime_ = 0, previousTime_ = 0, previousRealTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, fixedDeltaTime_ = 0.02f;
    int maxSteps_ = 8;
    int targetFrameRate_ = -1;
    uint64_t frameCount_ = 0, physicsSteps_ = 0;
    bool inPhysicsStep_ = false;
};
