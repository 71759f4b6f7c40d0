/*
 * Drives a magnet claw that pulls a ball onto a bobbing, turning holder. Start sets the holder
 * moving and may lock the hook for a delay, then ClawDownward, ClawCatch and ClawIdle follow the
 * claw through a round. A catch runs as a sequence that carries the ball, starts the rise itself
 * and clears caughtBall at the end. The hum begun on the way down loops until ClawIdle stops it.
 */
#include "themes/MagnetismClaw.h"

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
constexpr const char* kDownHum = "deliver_electric_catch";
}  // namespace

// After the names above: registering describes the type, which lists them.
TOYCLAW_REGISTER(MagnetismClaw);

void MagnetismClaw::Describe(Description<MagnetismClaw>& d) {
    d.Base<ThemedClaw>();
    d.Field("ballParent", &MagnetismClaw::ballParent);
    d.Field("delayStartTime", &MagnetismClaw::delayStartTime);
    d.Field("sr_stick", &MagnetismClaw::sr_stick);
    d.Operation("EndStartDelay", &MagnetismClaw::EndStartDelay);
    for (const auto* list : {&kTired, &kLaugh})
        for (const auto& clip : *list) d.Uses(AssetKind::Clip, clip.c_str());
    for (auto* clip : {kDownHum, "catch_electric", "catch_electric_follow"}) d.Uses(AssetKind::Clip, clip);
    for (auto* animation : {"idle", "idle-wink", "yawn", "happy", "catch-1down", "catch-2loop"})
        d.Uses(AssetKind::Animation, animation);
}

void MagnetismClaw::Start() {
    if (ballParent) {
        // The holder bobs and turns from the first frame to the last, ball or no ball.
        Tween::LocalMoveY(*ballParent, kBobY, kBobTime).SetLoops(-1, LoopType::Yoyo);
        // Adding a full 360 degrees and restarting at constant speed gives an even turn with no
        // visible jump.
        Tween::LocalRotateTo(*ballParent, {0, 0, 360}, kTurnTime, RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    } else {
        App::LogWarning("MagnetismClaw " + transform().Path() + " has no ballParent: a caught ball stays put");
    }
    ClawIdle();
    if (delayStartTime > 0) {
        HoldClawHook();
        SetSortingOrders(kFrontRodOrder, kFrontClawOrder);
    }
    // Invoked for a zero delay too, so the normal drawing orders are set even when the hook was
    // never held.
    Invoke("EndStartDelay", delayStartTime);
}

void MagnetismClaw::EndStartDelay() {
    ReleaseClawHook();
    SetSortingOrders(kRodOrder, kClawOrder);
}

void MagnetismClaw::SetSortingOrders(int rod, int claw) {
    if (sr_stick) sr_stick->sortingOrder = rod;
    if (clawAnim) clawAnim->sortingOrder = claw;
}

void MagnetismClaw::ClawIdle() {
    Play("idle", true);
    ArmIdleGestures();
    if (auto* audio = App::Audio()) audio->StopSound(kDownHum);
}

void MagnetismClaw::OtherClawIdle() {
    if (!GameManage::PlayEnabled()) return;  // a panel is open
    // 0 winks without a sound, 1 yawns with a random tired clip, and any other value laughs with a
    // random laugh clip.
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
            break;
    }
}

void MagnetismClaw::ClawDownward() {
    // Pending gestures are cancelled first, so none of them replaces the descent animation.
    CancelIdleGestures();
    if (auto* audio = App::Audio()) audio->PlaySound(kDownHum, true, 1, 1);
    if (!clawAnim) return;
    clawAnim->SetAnimation(0, "catch-1down", false);
    // Queued behind "catch-1down", so the loop takes over when that animation has finished.
    clawAnim->AddAnimation(0, "catch-2loop", true, 0);
}

void MagnetismClaw::ClawCatch() {
    // The magnet keeps its pose: it only pulls, with a crackle when something comes.
    ClawHook* hook = _clawHook.get();
    Transform* ball = hook ? hook->capsuleBallTran.get() : nullptr;
    CapsuleBall* capsule = ball ? ball->gameObject().GetComponent<CapsuleBall>() : nullptr;
    // With no hook, no ball or no CapsuleBall on it, there is no crackle, just the short wait and
    // the rise.
    if (!capsule) {
        StartSequence(CatchingNull());
        return;
    }
    caughtBall = capsule;
    if (auto* audio = App::Audio()) audio->PlaySound("catch_electric", false, 1, 1);
    // Runs beside the carry, so its delay does not hold the ball back.
    StartSequence(ElectricFollow());
    StartSequence(CatchingBall(Ref<CapsuleBall>(capsule)));
}

Sequence MagnetismClaw::ElectricFollow() {
    co_await Seconds(kFollowDelay);
    if (auto* audio = App::Audio()) audio->PlaySound("catch_electric_follow", false, 1, 1);
}

// The rise starts at 0.7 s; a prop goes off at 1.2 s and drops at 1.7 s. The ball is tested after
// each wait because it may vanish meanwhile, and the claw rises regardless.
Sequence MagnetismClaw::CatchingBall(Ref<CapsuleBall> ball) {
    Rigidbody2D* body = ball ? ball->gameObject().GetComponent<Rigidbody2D>() : nullptr;
    if (body) body->SetBodyType(RigidbodyType2D::Static);
    // holdPosition is local to the holder, so the ball bobs and turns along with it; without
    // ballParent it hangs on the claw itself.
    Transform* holder = ballParent ? ballParent.get() : &transform();
    if (ball) ball->transform().SetParent(holder, true);
    co_await Seconds(0.1);
    if (ball) Tween::LocalMoveTo(ball->transform(), holdPosition, 0.6f).SetEase(Ease::InOutQuad);
    co_await Seconds(0.6);
    StartRise();
    co_await Seconds(0.5);
    if (ball && ball->capsuleKind == CapsuleKind::PropBall) {
        ball->RaiseProp();
        co_await Seconds(0.5);
        if (ball) {
            // Dropped back into the machine while the magnet goes on up.
            if (auto* b = ball->gameObject().GetComponent<Rigidbody2D>()) b->SetBodyType(RigidbodyType2D::Dynamic);
            ball->transform().SetParent(nullptr, true);
        }
    }
    // Reached at 1.2 s for an ordinary ball and 1.7 s for a prop, so the ball still counts as
    // caught during the first part of the rise.
    caughtBall = nullptr;
}

Sequence MagnetismClaw::CatchingNull() {
    co_await Seconds(kEmptyWait);
    StartRise();
}

// Left empty so that the looping pose and the hum carry on through the rise.
void MagnetismClaw::ClawUpward() {}
