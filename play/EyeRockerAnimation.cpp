/*
 * Switches a skeleton between looping idle, left and right animations, all on track 0, so a new
 * one replaces the last. While idle, a repeating timer slips in a short extra animation; tilting
 * the stick cancels that timer and IdleAnimPlay sets it up again.
 */
#include "play/EyeRockerAnimation.h"

#include "platform/Runtime.h"
#include "platform/skeletal/SkeletonAnimation.h"

TOYCLAW_REGISTER(EyeRockerAnimation);

void EyeRockerAnimation::Describe(Description<EyeRockerAnimation>& d) {
    d.Field("barAnim", &EyeRockerAnimation::barAnim);
    d.Field("idleName", &EyeRockerAnimation::idleName).Names(AssetKind::Animation);
    d.Field("idleName_1", &EyeRockerAnimation::idleName_1).Names(AssetKind::Animation);
    d.Field("idleName_2", &EyeRockerAnimation::idleName_2).Names(AssetKind::Animation);
    d.Field("leftName", &EyeRockerAnimation::leftName).Names(AssetKind::Animation);
    d.Field("rightName", &EyeRockerAnimation::rightName).Names(AssetKind::Animation);
    d.Field("haveOtherIdle", &EyeRockerAnimation::haveOtherIdle);
    d.Operation("IdleAnimPlay", &EyeRockerAnimation::IdleAnimPlay);
    d.Operation("OtherIdleAnimPlay", &EyeRockerAnimation::OtherIdleAnimPlay);
    d.Operation("LookLeftAnimPlay", &EyeRockerAnimation::LookLeftAnimPlay);
    d.Operation("LookRightAnimPlay", &EyeRockerAnimation::LookRightAnimPlay);
}

void EyeRockerAnimation::Start() { IdleAnimPlay(); }

void EyeRockerAnimation::IdleAnimPlay() {
    if (barAnim) barAnim->SetAnimation(0, idleName, true);
    if (haveOtherIdle) {
        CancelInvoke("OtherIdleAnimPlay");  // one schedule, however often the stick comes back
        // The first extra idle comes 4 s after the latest return to idle, as the cancel above
        // restarts the wait.
        InvokeRepeating("OtherIdleAnimPlay", 4, 4);
    }
}

void EyeRockerAnimation::OtherIdleAnimPlay() {
    // Drawn before barAnim is tested, so the runtime's random sequence advances with or without a
    // skeleton.
    int draw = runtime().random().Range(0, 2);
    if (!barAnim) return;
    barAnim->SetAnimation(0, draw == 0 ? idleName_2 : idleName_1, false);
    // Queued behind the one-shot animation, so the knob goes back to its idle loop without another
    // timer.
    barAnim->AddAnimation(0, idleName, true);
}

void EyeRockerAnimation::LookLeftAnimPlay() {
    // Without the cancel, the timer would replace the look with an idle while the stick is still
    // tilted.
    if (IsInvoking("OtherIdleAnimPlay")) CancelInvoke("OtherIdleAnimPlay");
    if (barAnim) barAnim->SetAnimation(0, leftName, true);
}

void EyeRockerAnimation::LookRightAnimPlay() {
    if (IsInvoking("OtherIdleAnimPlay")) CancelInvoke("OtherIdleAnimPlay");
    if (barAnim) barAnim->SetAnimation(0, rightName, true);
}
