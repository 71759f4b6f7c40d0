/*
 * Drives the pliers claw through its round: idling, going down, gripping and rising. ClawDownward
 * stops the idle gestures and switches the arm colliders on, ClawCatch picks one of two sequences
 * depending on whether the hook holds a ball, and both end in StartRise. ClawUpward then forgets
 * the ball and switches the arms off. Start can first hold the hook for a while, until
 * EndStartDelay lets it go.
 */
#include "themes/PlierClaw.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "play/CapsuleBall.h"
#include "play/ClawHook.h"
#include "play/GameManage.h"

namespace {
const std::vector<std::string> kTired{"wawa_tired1", "wawa_tired2", "wawa_tired3"};
const std::vector<std::string> kLaugh{"wawa_laugh1", "wawa_laugh2", "wawa_laugh3"};
}  // namespace

// After the names above: registering describes the type, which lists them.
TOYCLAW_REGISTER(PlierClaw);

void PlierClaw::Describe(Description<PlierClaw>& d) {
    d.Base<ThemedClaw>();
    d.Field("boxColliders", &PlierClaw::boxColliders);
    d.Field("delayStartTime", &PlierClaw::delayStartTime);
    d.Field("sr_stick", &PlierClaw::sr_stick);
    d.Field("sr_stickB", &PlierClaw::sr_stickB);
    d.Operation("PlayClapAudio", &PlierClaw::PlayClapAudio);
    d.Operation("EndStartDelay", &PlierClaw::EndStartDelay);
    for (const auto& clip : kTired) d.Uses(AssetKind::Clip, clip.c_str());
    for (const auto& clip : kLaugh) d.Uses(AssetKind::Clip, clip.c_str());
    d.Uses(AssetKind::Clip, "catch_alphabet");
    d.Uses(AssetKind::Clip, "clap_alphabet");
    for (auto* animation : {"idle", "idle-wink", "yawn", "happy", "catch-1down", "catch-2up"})
        d.Uses(AssetKind::Animation, animation);
}

void PlierClaw::Start() {
    ClawIdle();
    if (delayStartTime > 0) {
        // Locked while the claw drops into view in front of the cabinet.
        HoldClawHook();
        SetSortingOrders(kFrontRodOrder, kFrontClawOrder);
    }
    // Called for a zero delay too, so the normal drawing orders are set by the same path in either
    // case.
    Invoke("EndStartDelay", delayStartTime);
}

void PlierClaw::EndStartDelay() {
    ReleaseClawHook();
    SetSortingOrders(kRodOrder, kClawOrder);
}

void PlierClaw::SetSortingOrders(int rods, int claw) {
    if (sr_stick) sr_stick->sortingOrder = rods;
    if (sr_stickB) sr_stickB->sortingOrder = rods;
    if (clawAnim) clawAnim->sortingOrder = claw;
}

void PlierClaw::ClawIdle() {
    Play("idle", true);
    ArmIdleGestures();
}

void PlierClaw::OtherClawIdle() {
    if (!GameManage::PlayEnabled()) return;  // a panel is open
    // The upper end is left out, so the draw is 0, 1 or 2 and the default case stands for 2.
    switch (runtime().random().Range(0, 3)) {
        case 0:
            Gesture("idle-wink");
            break;
        case 1:
            Gesture("yawn");
            PlayRandomOneShot(kTired);
            break;
        default:
            Gesture("happy");
            PlayRandomOneShot(kLaugh);
            // Two claps, timed to fall within the happy gesture.
            Invoke("PlayClapAudio", 0.4f);
            Invoke("PlayClapAudio", 0.7f);
            break;
    }
}

void PlierClaw::ClawDownward() {
    // A gesture coming due during the descent would replace the catch animation.
    CancelIdleGestures();
    Play("catch-1down", false);
    SetArmsActive(true);
}

void PlierClaw::ClawCatch() {
    Play("catch-2up", false);
    ClawHook* hook = _clawHook.get();
    Transform* ball = hook ? hook->capsuleBallTran.get() : nullptr;
    // The hook, its ball and the ball's component may each be absent; any gap in the chain counts
    // as an empty catch.
    CapsuleBall* capsule = ball ? ball->gameObject().GetComponent<CapsuleBall>() : nullptr;
    if (capsule) {
        caughtBall = capsule;
        StartSequence(CatchingBall(Ref<CapsuleBall>(capsule)));
    } else {
        StartSequence(CatchingNull());
    }
    if (auto* audio = App::Audio()) audio->PlaySound("catch_alphabet", false, 1, 1);
}

// The ball is checked again after each wait, since it may be gone by then. The rise starts even
// so, or the claw would stay down.
Sequence PlierClaw::CatchingBall(Ref<CapsuleBall> ball) {
    if (ball) {
        // A static body is no longer moved by gravity or collisions, which would work against the
        // carrying.
        if (auto* body = ball->gameObject().GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Static);
        // Keeps the world position, so the ball does not jump when it changes parent but glides to
        // holdPosition from where it was gripped.
        ball->transform().SetParent(&transform(), true);
    }
    co_await Seconds(0.1);
    if (ball) Tween::LocalMoveTo(ball->transform(), holdPosition, 0.3f).SetEase(Ease::InOutQuad);
    co_await Seconds(0.2);
    // The glide began at 0.1 s and lasts 0.3 s, so a prop goes off at 0.3 s, shortly before the
    // ball settles. The rise follows at 0.4 s.
    if (ball && ball->capsuleKind == CapsuleKind::PropBall) ball->RaiseProp();
    co_await Seconds(0.1);
    StartRise();
}

Sequence PlierClaw::CatchingNull() {
    // As long as the waits with a ball add up to, so an empty claw starts up at the same moment as
    // a full one.
    co_await Seconds(0.4);
    StartRise();
}

void PlierClaw::ClawUpward() {
    caughtBall = nullptr;
    SetArmsActive(false);
}

void PlierClaw::PlayClapAudio() {
    if (auto* audio = App::Audio()) audio->PlayOneShot("clap_alphabet", 1, 1);
}

void PlierClaw::SetArmsActive(bool active) {
    for (auto& arm : boxColliders)
        if (arm) arm->SetActive(active);
}
