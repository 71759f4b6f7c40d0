#pragma once
// The candy claw character of the sweets machine: a spoon-faced sweet that drools while it
// waits, grins all the way down, and gobbles what it catches into its little mouth, which
// shrinks the ball as it goes. A prop ball (a hot pimento) makes it change colour at the
// catch and all the way up.
#include "themes/ThemedClaw.h"

class CandyClaw : public ThemedClaw {
public:
    static constexpr float kEmptyWait = 1.33f;
    static constexpr float kHeldScale = 0.4f;  // of unit scale, in the mouth

    CandyClaw() { holdPosition = {0, -1, 0}; }

    static void Describe(Description<CandyClaw>& d);

    void Start() override;
    void ClawIdle() override;
    void OtherClawIdle() override;
    void ClawDownward() override;
    void ClawCatch() override;
    void ClawUpward() override;

private:
    Sequence CatchingBall(Ref<CapsuleBall> ball);
    Sequence CatchingNull();
};
