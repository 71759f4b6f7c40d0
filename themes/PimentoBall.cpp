/*
 * Lets the pimento in a ball wink at a steady pace and plays a sound when the ball is caught. The
 * two are independent: the repeating timer from Start goes on through the catch.
 */
#include "themes/PimentoBall.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/skeletal/SkeletonAnimation.h"

TOYCLAW_REGISTER(PimentoBall);

void PimentoBall::Describe(Description<PimentoBall>& d) {
    d.Field("pimentoAnim", &PimentoBall::pimentoAnim);
    d.Operation("PimentoBallAppear", &PimentoBall::PimentoBallAppear);
    d.Operation("IdleGesture", &PimentoBall::IdleGesture);
    d.Uses(AssetKind::Clip, "anm_redpepper");
    for (auto* animation : {"idle", "idle-wink"}) d.Uses(AssetKind::Animation, animation);
}

void PimentoBall::Start() {
    // Each ball keeps its own pace, drawn once: every 3, 4 or 5 s.
    int every = runtime().random().Range(3, 6);
    InvokeRepeating("IdleGesture", 0, static_cast<float>(every));
}

// The wink plays once and the idle loop is queued behind it; without that the track would have
// nothing to follow the wink.
void PimentoBall::IdleGesture() {
    if (!pimentoAnim) return;
    pimentoAnim->SetAnimation(0, "idle-wink", false);
    pimentoAnim->AddAnimation(0, "idle", true, 0);
}

void PimentoBall::PimentoBallAppear() {
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_redpepper", false, 1, 1);
}
