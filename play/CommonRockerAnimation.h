#pragma once
// The joystick knob's plain decoration: an endless squash pulse, a lean to each side, and an
// optional egg character that plays its two extra animations once, 20 s apart.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SkeletonAnimation;

class CommonRockerAnimation : public Behaviour {
public:
    Ref<Transform> rocker;
    Ref<SkeletonAnimation> eggAnim;

    static void Describe(Description<CommonRockerAnimation>& d);

    void Start() override;
    void IdleAnimPlay();
    void LookLeftAnimPlay();
    void LookRightAnimPlay();

private:
    Sequence EggAnimations();
};
