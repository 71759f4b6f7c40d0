/*
 * Animates a joystick knob with tweens: Start sets off an endless scale pulse, and the three look
 * methods turn the knob. Scale and rotation are separate, so a lean does not disturb the pulse.
 */
#include "play/CommonRockerAnimation.h"

#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"

TOYCLAW_REGISTER(CommonRockerAnimation);

void CommonRockerAnimation::Describe(Description<CommonRockerAnimation>& d) {
    d.Field("rocker", &CommonRockerAnimation::rocker);
    d.Field("eggAnim", &CommonRockerAnimation::eggAnim);
    d.Operation("IdleAnimPlay", &CommonRockerAnimation::IdleAnimPlay);
    d.Operation("LookLeftAnimPlay", &CommonRockerAnimation::LookLeftAnimPlay);
    d.Operation("LookRightAnimPlay", &CommonRockerAnimation::LookRightAnimPlay);
}

void CommonRockerAnimation::Start() {
    if (rocker)
        Tween::ScaleTo(*rocker, Vec3{1.05f, 0.95f, 1}, 0.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    if (eggAnim) StartSequence(EggAnimations());
}

Sequence CommonRockerAnimation::EggAnimations() {
    // The waits add up: the first extra animation starts after 20 s, the second after 40 s, and
    // eggAnim is tested again after each wait.
    co_await Seconds(20);
    if (eggAnim) eggAnim->SetAnimation(0, "2", false);
    co_await Seconds(20);
    if (eggAnim) eggAnim->SetAnimation(0, "3", false);
}

void CommonRockerAnimation::IdleAnimPlay() {
    // OutBack swings slightly past upright before settling; the leans have no such overshoot.
    if (rocker) Tween::LocalRotateTo(*rocker, {0, 0, 0}, 0.2f).SetEase(Ease::OutBack);
}

void CommonRockerAnimation::LookLeftAnimPlay() {
    if (rocker) Tween::LocalRotateTo(*rocker, {0, 0, 12}, 0.2f);
}

void CommonRockerAnimation::LookRightAnimPlay() {
    if (rocker) Tween::LocalRotateTo(*rocker, {0, 0, -12}, 0.2f);
}
