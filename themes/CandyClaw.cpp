/*
 * Drives the sweet's animations and sounds through the claw cycle: idle, down, catch, up.
 * ClawCatch looks at the hook once and starts one of two timed sequences, and both end in
 * StartRise, so the claw leaves the bottom with or without a ball. caughtBall carries the catch
 * over to ClawUpward, which needs the ball's kind to choose the looping animation for the way up.
 */
#include "themes/CandyClaw.h"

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
}  // namespace

// After the names above: registering describes the type, which lists them.
TOYCLAW_REGISTER(CandyClaw);

void CandyClaw::Describe(Description<CandyClaw>& d) {
    d.Base<ThemedClaw>();
    for (const auto& clip : kTired) d.Uses(AssetKind::Clip, clip.c_str());
    d.Uses(AssetKind::Clip, "catch_dish");
    d.Uses(AssetKind::Clip, "empty_dish");
    for (auto* animation : {"idle", "idle-wink", "yawn", "drool", "happy", "catch", "catch-change", "catch-change-up"})
        d.Uses(AssetKind::Animation, animation);
}

void CandyClaw::Start() { ClawIdle(); }

void CandyClaw::ClawIdle() {
    Play("idle", true);
    ArmIdleGestures();
}

void CandyClaw::OtherClawIdle() {
    if (!GameManage::PlayEnabled()) return;  // a panel is open
    // A roll of 0 winks and 1 yawns with a sound; the default takes whatever is left, so no roll
    // goes without a gesture.
    switch (runtime().random().Range(0, 3)) {
        case 0:
            Gesture("idle-wink");
            break;
        case 1:
            Gesture("yawn");
            PlayRandomOneShot(kTired);
            break;
        default:
            Gesture("drool");  // quietly
            break;
    }
}

void CandyClaw::ClawDownward() {
    // Cancelled before the new loop starts, so that a gesture still due cannot break into the grin
    // on the way down.
    CancelIdleGestures();
    Play("happy", true);
}

// No hook, no ball on it, or a ball without a CapsuleBall all count as an empty catch.
void CandyClaw::ClawCatch() {
    ClawHook* hook = _clawHook.get();
    Transform* ball = hook ? hook->capsuleBallTran.get() : nullptr;
    CapsuleBall* capsule = ball ? ball->gameObject().GetComponent<CapsuleBall>() : nullptr;
    MgrAudio* audio = App::Audio();
    if (capsule) {
        Play(capsule->capsuleKind == CapsuleKind::PropBall ? "catch-change" : "catch", false);
        caughtBall = capsule;
        if (audio) audio->PlaySound("catch_dish", false, 1, 1);
        StartSequence(CatchingBall(Ref<CapsuleBall>(capsule)));
    } else {
        Play("catch", false);
        if (audio) audio->PlaySound("empty_dish", false, 1, 1);
        StartSequence(CatchingNull());
    }
}

// Counted from the catch: the ball is frozen and attached at 0.3 s, starts shrinking at 0.53 s, is
// in place at 1.03 s, and the rise comes at 1.33 s, the same moment as after an empty catch. The
// ball may vanish during a wait, so it is tested again after each one; StartRise stands outside
// those tests.
Sequence CandyClaw::CatchingBall(Ref<CapsuleBall> ball) {
    co_await Seconds(0.3);
    if (ball) {
        if (auto* body = ball->gameObject().GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Static);
        // Attached before the move below, because holdPosition is in the claw's own space.
        ball->transform().SetParent(&transform(), true);
    }
    co_await Seconds(0.23);
    if (ball) {
        Tween::ScaleTo(ball->transform(), kHeldScale, 0.5f).SetEase(Ease::InOutQuad);
        Tween::LocalMoveTo(ball->transform(), holdPosition, 0.5f).SetEase(Ease::InOutQuad);
        if (ball->capsuleKind == CapsuleKind::PropBall) ball->RaiseProp();
    }
    co_await Seconds(0.8);
    StartRise();
}

Sequence CandyClaw::CatchingNull() {
    co_await Seconds(kEmptyWait);
    StartRise();
}

void CandyClaw::ClawUpward() {
    ClawHook* hook = _clawHook.get();
    if (hook && hook->capsuleBallTran) {
        bool prop = caughtBall && caughtBall->capsuleKind == CapsuleKind::PropBall;
        Play(prop ? "catch-change-up" : "idle", true);
        // Forgotten only after its kind has been read for the animation above.
        caughtBall = nullptr;
    } else {
        Play("idle", true);
    }
}
