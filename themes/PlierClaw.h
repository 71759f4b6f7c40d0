#pragma once
// The pliers character of the first machine: idles with winks, yawns and claps, opens its
// arms on the way down, grips on the catch, carries a caught ball up under its jaws and then
// starts the claw hook's rise. At scene start it holds the claw for delayStartTime seconds,
// drawn in front of the cabinet while it drops into view.
#include <vector>

#include "themes/ThemedClaw.h"

class SpriteRenderer;

class PlierClaw : public ThemedClaw {
public:
    std::vector<Ref<GameObject>> boxColliders;  // the open arms' colliders
    float delayStartTime = 2;
    Ref<SpriteRenderer> sr_stick;
    Ref<SpriteRenderer> sr_stickB;

    static constexpr int kFrontRodOrder = 74, kFrontClawOrder = 75;
    static constexpr int kRodOrder = 39, kClawOrder = 40;

    static void Describe(Description<PlierClaw>& d);

    void Start() override;
    void ClawIdle() override;
    void OtherClawIdle() override;
    void ClawDownward() override;
    void ClawCatch() override;
    void ClawUpward() override;
    virtual void PlayClapAudio();
    void EndStartDelay();

protected:
    Sequence CatchingNull();
    void SetArmsActive(bool active);

private:
    Sequence CatchingBall(Ref<CapsuleBall> ball);
    void SetSortingOrders(int rods, int claw);
};
