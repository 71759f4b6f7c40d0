/*
 * Gives the claw its animation, sound and timing at each stage of a round. ClawDownward starts the
 * hum, and ClawCatch stops it, looks at what the hook holds and runs CatchingBall or CatchingNull;
 * both end in StartRise, so the claw goes up with or without a ball. caughtBall carries the catch
 * over to ClawUpward, which picks between a quiet rise and the strike of a prop ball.
 */
#include "themes/SpaceClaw.h"

#include "behaviours/MyTween.h"
#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "play/CapsuleBall.h"
#include "play/ClawHook.h"
#include "play/GameManage.h"

namespace {
const std::vector<std::string> kTired{"wawa_tired1", "wawa_tired2", "wawa_tired3"};
const std::vector<std::string> kLaugh{"wawa_laugh1", "wawa_laugh2", "wawa_laugh3"};
const std::vector<std::string> kDizzy{"wawa_dizzy1", "wawa_dizzy2", "wawa_dizzy3"};
constexpr const char* kDownHum = "catcher_down_vacuum";

void PlayOnce(SkeletonAnimation* anim, const char* name) {
    if (anim) anim->SetAnimation(0, name, false);
}
}  // namespace

// After the names above: registering describes the type, which lists them.
TOYCLAW_REGISTER(SpaceClaw);

void SpaceClaw::Describe(Description<SpaceClaw>& d) {
    d.Base<ThemedClaw>();
    d.Field("waveFrontAnim", &SpaceClaw::waveFrontAnim);
    d.Field("waveBackAnim", &SpaceClaw::waveBackAnim);
    d.Field("UpEffector", &SpaceClaw::UpEffector);
    d.Field("m_LightAnim", &SpaceClaw::m_LightAnim);
    d.Field("dirts", &SpaceClaw::dirts);
    for (const auto* list : {&kTired, &kLaugh, &kDizzy})
        for (const auto& clip : *list) d.Uses(AssetKind::Clip, clip.c_str());
    for (auto* clip : {kDownHum, "catch_vacuum", "empty_vacuum"}) d.Uses(AssetKind::Clip, clip);
    for (auto* animation : {"idle", "idle-wink", "yawn", "happy", "lightning", "catch"})
        d.Uses(AssetKind::Animation, animation);
}

void SpaceClaw::Start() { ClawIdle(); }

void SpaceClaw::ClawIdle() {
    Play("idle", true);
    ArmIdleGestures();
}

void SpaceClaw::OtherClawIdle() {
    if (!GameManage::PlayEnabled()) return;  // a panel is open
    // The draw is 0 or 1, so yawn and wink are equally likely; only the yawn has a voice.
    if (runtime().random().Range(0, 2) == 1) {
        Gesture("yawn");
        PlayRandomOneShot(kTired);
    } else {
        Gesture("idle-wink");
    }
}

void SpaceClaw::ClawDownward() {
    // Cancelled first, so that a late yawn or wink does not break into the "happy" loop.
    CancelIdleGestures();
    MgrAudio* audio = App::Audio();
    // The hum is looped and ClawCatch stops it by the same name, so the two calls have to stay
    // paired.
    if (audio) audio->PlaySound(kDownHum, true, 1, 1);
    Play("happy", true);
    PlayRandomOneShot(kLaugh);
}

void SpaceClaw::ClawCatch() {
    PlayOnce(waveFrontAnim.get(), "catch");
    PlayOnce(waveBackAnim.get(), "catch");
    ClawHook* hook = _clawHook.get();
    Transform* ball = hook ? hook->capsuleBallTran.get() : nullptr;
    // Something on the hook that has no CapsuleBall is treated as a miss and takes the empty path.
    CapsuleBall* capsule = ball ? ball->gameObject().GetComponent<CapsuleBall>() : nullptr;
    MgrAudio* audio = App::Audio();
    if (audio) audio->StopSound(kDownHum);
    if (capsule) {
        caughtBall = capsule;
        if (audio) audio->PlaySound("catch_vacuum", false, 1, 1);
        StartSequence(CatchingBall(Ref<CapsuleBall>(capsule)));
    } else {
        if (audio) audio->PlaySound("empty_vacuum", false, 1, 1);
        StartSequence(CatchingNull());
    }
}

// The ball is tested again after each wait, as it may be gone by then, and the claw rises all the
// same. The waits add up to 0.23 + 0.1 + 1 = 1.33 seconds, equal to kEmptyWait, so a catch and a
// miss hold the claw down equally long.
Sequence SpaceClaw::CatchingBall(Ref<CapsuleBall> ball) {
    co_await Seconds(0.23);
    if (ball) {
        // Made static before it hangs on the claw, so gravity and knocks do not work against the
        // move to holdPosition.
        if (auto* body = ball->gameObject().GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Static);
        ball->transform().SetParent(&transform(), true);
    }
    if (UpEffector) UpEffector->SetActive(true);
    co_await Seconds(0.1);
    if (ball) Tween::LocalMoveTo(ball->transform(), holdPosition, 1).SetEase(Ease::InOutCubic);
    co_await Seconds(1);
    if (UpEffector) UpEffector->SetActive(false);
    StartRise();
}

Sequence SpaceClaw::CatchingNull() {
    co_await Seconds(kEmptyWait);
    StartRise();
}

void SpaceClaw::ClawUpward() {
    ClawHook* hook = _clawHook.get();
    bool holding = hook && hook->capsuleBallTran;
    // Only a prop ball that the hook still holds strikes the claw; one lost before the rise leaves
    // it idle.
    if (holding && caughtBall && caughtBall->capsuleKind == CapsuleKind::PropBall) {
        StartSequence("ClawBeStruck", ClawBeStruck(caughtBall));
        return;
    }
    Play("idle", true);
    if (holding) caughtBall = nullptr;
}

Sequence SpaceClaw::ClawBeStruck(Ref<CapsuleBall> ball) {
    if (ball) ball->RaiseProp();
    co_await Seconds(0.5);
    PlayRandomOneShot(kDizzy);
    Gesture("lightning");
    caughtBall = nullptr;
    if (m_LightAnim) m_LightAnim->SetActive(true);
    FadeSoot(1);
    // The soot needs 1 of these 2.5 seconds to fade in, so it stays at full strength for 1.5. With
    // the half second before and the second of fading out, the whole strike lasts 4 seconds.
    co_await Seconds(kStruckTime);
    if (m_LightAnim) m_LightAnim->SetActive(false);
    FadeSoot(0);
}

void SpaceClaw::FadeSoot(float alpha) {
    for (auto& soot : dirts)
        if (soot) MyTween::AlphaTo(soot.get(), kSootFade, alpha);
}
