#pragma once
// The fishing-net claw of the sea machine: a cheerful net on a hoop that laughs on the way
// down, scoops a caught ball in through its mouth and carries it up, smaller, in the net.
// Under water it hums going down and coming up; in the harbour themes (shop index 1 and 3)
// it works without the hum, its catch sounds still play.
#include "themes/ThemedClaw.h"

class ThemeShop;

class FishingNetClaw : public ThemedClaw {
public:
    Vec3 netMouthPosition{0, -3.9f, 0};  // where a netted ball enters, before the held pose
    Ref<ThemeShop> _themeShop;           // which theme is on: the harbour ones have no hum

    static constexpr float kEmptyWait = 1.33f;
    static constexpr float kScoopDelay = 0.58f;  // from the catch to the scoop into the mouth
    static constexpr float kIntoMouth = 0.15f;
    static constexpr float kIntoNet = 0.9f;      // mouth to the held pose, shrinking
    static constexpr float kRiseAfter = 0.6f;    // from the start of that move to the rise
    static constexpr float kNettedScale = 0.6f;

    FishingNetClaw() { holdPosition = {0, -1.2f, 0}; }

    static void Describe(Description<FishingNetClaw>& d);

    // Shop indices 1 and 3 are the harbour themes, above the water.
    static bool HumsAt(int themeNumber) { return themeNumber != 1 && themeNumber != 3; }

    void Start() override;
    void ClawIdle() override;
    void OtherClawIdle() override;
    void ClawDownward() override;
    void ClawCatch() override;
    void ClawUpward() override;

private:
    Sequence CatchingBall(Ref<CapsuleBall> ball);
    Sequence CatchingNull();
    bool Hums() const;
};
