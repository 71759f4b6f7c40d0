/*
 * Runs the net through its cycle of idling, going down, catching and rising, with a looping hum
 * laid over the two journeys. Each hum is started by one step and stopped by a later one: the
 * downward hum ends in ClawCatch, the upward one in ClawIdle, so those calls have to follow.
 * ClawCatch starts a timed sequence for a full or an empty net, and both finish with StartRise.
 */
#include "themes/FishingNetClaw.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tween.h"
#include "play/CapsuleBall.h"
#include "play/ClawHook.h"
#include "play/GameManage.h"
#include "themes/ThemeShop.h"

namespace {
const std::vector<std::string> kTired{"wawa_tired1", "wawa_tired2", "wawa_tired3"};
const std::vector<std::string> kLaugh{"wawa_laugh1", "wawa_laugh2", "wawa_laugh3"};
constexpr const char* kDownHum = "catcher_down_underwater";
constexpr const char* kUpHum = "catcher_up_underwater";
}  // namespace

// After the names above: registering describes the type, which lists them.
TOYCLAW_REGISTER(FishingNetClaw);

void FishingNetClaw::Describe(Description<FishingNetClaw>& d) {
    d.Base<ThemedClaw>();
    d.Field("netMouthPosition", &FishingNetClaw::netMouthPosition);
    d.Field("_themeShop", &FishingNetClaw::_themeShop);
    for (const auto* list : {&kTired, &kLaugh})
        for (const auto& clip : *list) d.Uses(AssetKind::Clip, clip.c_str());
    for (auto* clip : {kDownHum, kUpHum, "catch_web", "catch_empty"}) d.Uses(AssetKind::Clip, clip);
    for (auto* animation : {"idle", "idle-wink", "yawn", "happy", "catch"}) d.Uses(AssetKind::Animation, animation);
}

// Without a shop the theme number counts as 0, which hums.
bool FishingNetClaw::Hums() const { return HumsAt(_themeShop ? _themeShop->themeNumber : 0); }

void FishingNetClaw::Start() { ClawIdle(); }

void FishingNetClaw::ClawIdle() {
    Play("idle", true);
    ArmIdleGestures();
    // Stopped without asking Hums, so a hum already playing ends whatever theme is on by now.
    if (auto* audio = App::Audio()) audio->StopSound(kUpHum);
}

void FishingNetClaw::OtherClawIdle() {
    if (!GameManage::PlayEnabled()) return;  // a panel is open
    // Only 0 yawns; every other roll winks.
    if (runtime().random().Range(0, 2) == 0) {
        Gesture("yawn");
        PlayRandomOneShot(kTired);
    } else {
        Gesture("idle-wink");
    }
}

void FishingNetClaw::ClawDownward() {
    CancelIdleGestures();
    if (Hums())
        if (auto* audio = App::Audio()) audio->PlaySound(kDownHum, true, 1, 1);
    PlayRandomOneShot(kLaugh);
    Play("happy", true);
}

void FishingNetClaw::ClawCatch() {
    Play("catch", false);
    ClawHook* hook = _clawHook.get();
    Transform* ball = hook ? hook->capsuleBallTran.get() : nullptr;
    CapsuleBall* capsule = ball ? ball->gameObject().GetComponent<CapsuleBall>() : nullptr;
    MgrAudio* audio = App::Audio();
    // Ahead of the branch, so the hum ends for a full and an empty net alike.
    if (audio) audio->StopSound(kDownHum);
    if (capsule) {
        caughtBall = capsule;
        if (audio) audio->PlaySound("catch_web", false, 1, 1);
        StartSequence(CatchingBall(Ref<CapsuleBall>(capsule)));
    } else {
        if (audio) audio->PlaySound("catch_empty", false, 1, 1);
        StartSequence(CatchingNull());
    }
}

// Counted from the catch: scoop at 0.58 s, through the mouth by 0.73 s, rise at 1.33 s, which
// matches kEmptyWait. The ball is tested again after each wait because it may be gone by then, and
// the claw rises even so.
Sequence FishingNetClaw::CatchingBall(Ref<CapsuleBall> ball) {
    // A prop shows itself at once, while the net still closes round it.
    if (ball && ball->capsuleKind == CapsuleKind::PropBall) ball->RaiseProp();
    co_await Seconds(kScoopDelay);
    if (ball) {
        if (auto* body = ball->gameObject().GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Static);
        ball->transform().SetParent(&transform(), true);
        Tween::LocalMoveTo(ball->transform(), netMouthPosition, kIntoMouth).SetEase(Ease::InOutQuad);
    }
    // As long as the move into the mouth, so the next move on the same ball starts when this one
    // is due to end.
    co_await Seconds(kIntoMouth);
    if (ball) {
        Tween::ScaleTo(ball->transform(), kNettedScale, kIntoNet);
        Tween::LocalMoveTo(ball->transform(), holdPosition, kIntoNet);
    }
    // Shorter than the 0.9 s move above: the claw sets off while the ball still has 0.3 s of
    // shrinking and settling to do.
    co_await Seconds(kRiseAfter);
    StartRise();
}

Sequence FishingNetClaw::CatchingNull() {
    co_await Seconds(kEmptyWait);
    StartRise();
}

void FishingNetClaw::ClawUpward() {
    // The upward animation is the same for every catch, so the ball's kind is not needed here.
    caughtBall = nullptr;
    if (Hums())
        if (auto* audio = App::Audio()) audio->PlaySound(kUpHum, true, 1, 1);
    Play("idle", true);
}
