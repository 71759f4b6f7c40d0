/*
 * Plays a character on a ball until one trigger ends it. Start has IdleGesture repeated by name.
 * CloudThunderShow cancels that repeat, loops another animation on the same track and starts the
 * ThunderShow sequence, which swaps the character for particles after a delay.
 */
#include "themes/ThunderBall.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"

TOYCLAW_REGISTER(ThunderBall);

void ThunderBall::Describe(Description<ThunderBall>& d) {
    d.Field("cloudAnim", &ThunderBall::cloudAnim);
    d.Field("cloudParticle", &ThunderBall::cloudParticle);
    d.Operation("CloudThunderShow", &ThunderBall::CloudThunderShow);
    d.Operation("IdleGesture", &ThunderBall::IdleGesture);
    d.Uses(AssetKind::Clip, "explode");
    for (auto* animation : {"idle", "idle-wink", "motion"}) d.Uses(AssetKind::Animation, animation);
}

void ThunderBall::Start() {
    // Each ball keeps its own pace, drawn once: every 3, 4 or 5 s.
    int every = runtime().random().Range(3, 6);
    InvokeRepeating("IdleGesture", 0, static_cast<float>(every));
}

void ThunderBall::IdleGesture() {
    if (!cloudAnim) return;
    cloudAnim->SetAnimation(0, "idle-wink", false);
    cloudAnim->AddAnimation(0, "idle", true, 0);
}

void ThunderBall::CloudThunderShow() {
    // The repeat has to stop first: a wink falling in the one second before the burst would
    // replace "motion" on track 0.
    CancelInvoke("IdleGesture");
    if (cloudAnim) cloudAnim->SetAnimation(0, "motion", true);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("explode", false, 1, 1);
    StartSequence("ThunderShow", ThunderShow());
}

Sequence ThunderBall::ThunderShow() {
    co_await Seconds(kBurstDelay);
    if (cloudAnim) cloudAnim->gameObject().SetActive(false);
    if (cloudParticle) cloudParticle->Play();
}
