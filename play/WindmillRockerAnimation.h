#pragma once
// The joystick knob as a windmill: spins the way the stick is tilted and, back at centre,
// runs down with one slow turn in the direction it last spun.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

class WindmillRockerAnimation : public Behaviour {
public:
    Ref<Transform> windmill;
    Tween windmillTween;
    bool lastSpinNegative = false;

    static void Describe(Description<WindmillRockerAnimation>& d);

    void Start() override;
    void WindmillIdle();
    void SpinCounterClockwise();
    void SpinClockwise();

private:
    void Turn(float degrees, float duration, Ease ease, bool endless);
};
