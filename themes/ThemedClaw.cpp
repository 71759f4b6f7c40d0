#include "themes/ThemedClaw.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/CapsuleBall.h"
#include "play/ClawHook.h"

TOYCLAW_REGISTER(ThemedClaw);

void ThemedClaw::Describe(Description<ThemedClaw>& d) {
    d.Field("_clawHook", &ThemedClaw::_clawHook);
    d.Field("clawAnim", &ThemedClaw::clawAnim);
    d.Field("holdPosition", &ThemedClaw::holdPosition);
    d.Field("caughtBall", &ThemedClaw::caughtBall);
    // A machine carries the characters of all its themes on the one claw, and the claw hook's
    // events are bound to each: only the character shown answers them.
    d.Operation("ClawIdle", &ThemedClaw::OnClawIdle);
    d.Operation("OtherClawIdle", &ThemedClaw::OtherClawIdle);
    d.Operation("ClawDownward", &ThemedClaw::OnClawDownward);
    d.Operation("ClawCatch", &ThemedClaw::OnClawCatch);
    d.Operation("ClawUpward", &ThemedClaw::OnClawUpward);
}

void ThemedClaw::OnClawIdle() {
    if (isActiveAndEnabled()) ClawIdle();
}
void ThemedClaw::OnClawDownward() {
    if (isActiveAndEnabled()) ClawDownward();
}
void ThemedClaw::OnClawCatch() {
    if (isActiveAndEnabled()) ClawCatch();
}
void ThemedClaw::OnClawUpward() {
    if (isActiveAndEnabled()) ClawUpward();
}

// Shown again by a theme of its own (its start ran the first time): back to its resting pose.
void ThemedClaw::OnEnable() {
    if (hidden_) ClawIdle();
}

void ThemedClaw::OnDisable() {
    hidden_ = true;
    CancelIdleGestures();
}

void ThemedClaw::Play(const std::string& animation, bool loop) {
    if (clawAnim) clawAnim->SetAnimation(0, animation, loop);
}

void ThemedClaw::Gesture(const std::string& animation) {
    if (!clawAnim) return;
    clawAnim->SetAnimation(0, animation, false);
    clawAnim->AddAnimation(0, "idle", true, 0);
}

void ThemedClaw::ArmIdleGestures() {
    CancelIdleGestures();
    InvokeRepeating("OtherClawIdle", 4, 4);
}

void ThemedClaw::CancelIdleGestures() {
    if (IsInvoking("OtherClawIdle")) CancelInvoke("OtherClawIdle");
}

void ThemedClaw::StartRise() {
    if (ClawHook* hook = _clawHook.get()) hook->StartHookUp();
    else App::LogWarning(gameObject().name() + ": no _clawHook, the claw cannot rise");
}

void ThemedClaw::HoldClawHook() {
    if (ClawHook* hook = _clawHook.get()) hook->HoldStart();
}

void ThemedClaw::ReleaseClawHook() {
    if (ClawHook* hook = _clawHook.get()) hook->ReleaseStart();
}

void ThemedClaw::PlayRandomOneShot(const std::vector<std::string>& clips) {
    if (auto* audio = App::Audio()) audio->PlayRandom(clips, false);
}
