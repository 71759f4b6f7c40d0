/*
 * Turns presses on the button object into a cap animation and a claw drop. OnPress and
 * PressAnimation share isHeld and isAnimating, so the cap rises after both the release and the
 * animation, whichever comes last.
 */
#include "play/CrawButton.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIEventListener.h"
#include "play/ClawHook.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(CrawButton);

void CrawButton::Describe(Description<CrawButton>& d) {
    d.Field("canPress", &CrawButton::canPress);
    d.Field("buttonTop", &CrawButton::buttonTop);
    d.Field("buttonBottom", &CrawButton::buttonBottom);
    d.Field("clawHook", &CrawButton::clawHook);
    d.Field("isHeld", &CrawButton::isHeld);
    d.Field("isAnimating", &CrawButton::isAnimating);
    d.Field("pressesHeld", &CrawButton::pressesHeld);
    d.Event("dropPressedEvent", &CrawButton::dropPressedEvent);
    d.Operation("OnPress", &CrawButton::OnPress);
    d.Operation("HoldPresses", &CrawButton::HoldPresses);
    d.Operation("ReleasePresses", &CrawButton::ReleasePresses);
    d.Uses(AssetKind::Clip, "redbutton_click");
}

void CrawButton::Start() {
    Ref<CrawButton> self(this);
    UIEventListener::Get(gameObject()).onPress = [self](GameObject&, bool pressed) {
        if (auto* b = self.get()) b->OnPress(pressed);
    };
}

void CrawButton::OnPress(bool pressed) {
    if (!canPress) return;
    if (!pressed) {
        isHeld = false;
        // A release within the first 0.1 s leaves the cap to PressAnimation, which finds isHeld
        // false at its end.
        if (!isAnimating) RaiseCap();
        return;
    }
    // Tested after the release branch, so a cap already pressed down can still come up while
    // presses are held back.
    if (pressesHeld) return;
    dropPressedEvent.Invoke();  // the press is taken, whether or not a panel holds the play
    if (!GameManage::PlayEnabled()) return;
    isHeld = true;
    if (!isAnimating) StartSequence(PressAnimation());
    ClawHook* hook = clawHook.get();
    // Clawing covers both a running drop and the start hold; in either case the button moves but
    // no second descent starts.
    if (hook && hook->clawHookState != ClawHookState::Clawing) hook->StartHookDown();
}

Sequence CrawButton::PressAnimation() {
    isAnimating = true;
    if (auto* audio = App::Audio()) audio->PlaySound("redbutton_click", false, 1, 1);
    if (buttonTop) Tween::LocalMoveY(*buttonTop, 0.2f, 0.1f);
    if (buttonBottom) {
        // Only the height changes, between 1 and 0.2; x and z keep their current scale.
        Vec3 s = buttonBottom->localScale();
        Tween::ScaleTo(*buttonBottom, Vec3{s.x, 0.2f, s.z}, 0.1f);
    }
    co_await Seconds(0.1);
    isAnimating = false;
    if (!isHeld) RaiseCap();
}

void CrawButton::RaiseCap() {
    if (buttonTop) Tween::LocalMoveY(*buttonTop, 0.5f, 0.1f);
    if (buttonBottom) {
        Vec3 s = buttonBottom->localScale();
        Tween::ScaleTo(*buttonBottom, Vec3{s.x, 1, s.z}, 0.1f);
    }
}
