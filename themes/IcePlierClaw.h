#pragma once
// The frosty pliers: the pliers' start lock, idle gestures and drop, but a catch clinks in
// ice. A caught ball is wrapped in its ice casing halfway through the carry, and the rise
// starts right then; a caught prop ball goes off on the way up and drops back into the
// machine while the claw is still rising.
#include "themes/PlierClaw.h"

class IcePlierClaw : public PlierClaw {
public:
    static constexpr float kGripDelay = 0.1f, kCarryTime = 0.3f;
    static constexpr float kPropDelay = 0.5f, kDropBackDelay = 0.5f;

    static void Describe(Description<IcePlierClaw>& d);

    void ClawCatch() override;
    void ClawUpward() override;
    void PlayClapAudio() override;

private:
    Sequence CatchingBall(Ref<CapsuleBall> ball);
};
