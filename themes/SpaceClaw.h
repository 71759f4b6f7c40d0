#pragma once
// The space claw character: a little saucer with a tractor beam. It hums down, pulls a caught
// ball up into its beam, and when that ball was a prop ball it is struck by the ball's
// lightning on the way up: dizzy, flashing, sooty for a while.
#include <vector>

#include "themes/ThemedClaw.h"

class SpaceClaw : public ThemedClaw {
public:
    Ref<SkeletonAnimation> waveFrontAnim, waveBackAnim;  // the beam's front and back waves
    Ref<GameObject> UpEffector;   // the lifting field, shown while a ball is pulled up
    Ref<GameObject> m_LightAnim;  // lightning over the claw after a prop ball's strike
    std::vector<Ref<GameObject>> dirts;  // soot marks, faded in after the strike

    static constexpr float kEmptyWait = 1.33f;
    static constexpr float kStruckTime = 2.5f;  // the lightning shows this long
    static constexpr float kSootFade = 1;

    SpaceClaw() { holdPosition = {0, -2.5f, 0}; }

    static void Describe(Description<SpaceClaw>& d);

    void Start() override;
    void ClawIdle() override;
    void OtherClawIdle() override;
    void ClawDownward() override;
    void ClawCatch() override;
    void ClawUpward() override;

private:
    Sequence CatchingBall(Ref<CapsuleBall> ball);
    Sequence CatchingNull();
    Sequence ClawBeStruck(Ref<CapsuleBall> ball);
    void FadeSoot(float alpha);
};
