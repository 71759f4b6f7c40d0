#pragma once
// The magnet character of the vehicle machine: a horseshoe magnet with a face that crackles
// as it drops. Under it a ball holder bobs and turns for the whole scene; a caught ball is
// pulled onto the holder and rides its bob. The rise starts halfway through the carrying, and
// a caught prop ball goes off on the holder and is dropped back while the magnet rises.
#include "themes/ThemedClaw.h"

class SpriteRenderer;

class MagnetismClaw : public ThemedClaw {
public:
    Ref<Transform> ballParent;  // the holder that caught balls ride on
    float delayStartTime = 0;
    Ref<SpriteRenderer> sr_stick;

    static constexpr float kBobY = -2.5f;      // the holder's local Y at the bottom of its bob
    static constexpr float kBobTime = 0.8f;    // one way
    static constexpr float kTurnTime = 5;      // one whole turn
    static constexpr float kEmptyWait = 1;
    static constexpr float kFollowDelay = 0.4f;  // the crackle's tail after the catch sound
    static constexpr int kFrontRodOrder = 74, kFrontClawOrder = 75;
    static constexpr int kRodOrder = 39, kClawOrder = 40;

    MagnetismClaw() { holdPosition = {0, 0, 0}; }

    static void Describe(Description<MagnetismClaw>& d);

    void Start() override;
    void ClawIdle() override;
    void OtherClawIdle() override;
    void ClawDownward() override;
    void ClawCatch() override;
    void ClawUpward() override;
    void EndStartDelay();

private:
    Sequence CatchingBall(Ref<CapsuleBall> ball);
    Sequence CatchingNull();
    Sequence ElectricFollow();
    void SetSortingOrders(int rod, int claw);
};
