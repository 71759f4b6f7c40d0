#pragma once
// Game time: scaled time (stops at time scale 0), real time, the physics step, counters.
#include <cstdint>

class Clock {
public:
    double time() const { return time_; }
    double realTime() const { return realTime_; }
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

    // Starts a frame of dt real seconds; returns how many physics steps it runs.
    int BeginFrame(double realDt);
    void BeginPhysicsStep();
    void EndPhysicsStep() { inPhysicsStep_ = false; }

private:
    double time_ = 0, realTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, fixedDeltaTime_ = 0.02f;
    int maxSteps_ = 8;
    int targetFrameRate_ = -1;
    uint64_t frameCount_ = 0, physicsSteps_ = 0;
    bool inPhysicsStep_ = false;
};
