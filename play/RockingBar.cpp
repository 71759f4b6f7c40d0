/*
 * Turns a held finger into one of three steering directions. OnPress records which finger went
 * down and where, Update compares its current x with that point, and SetDirection acts on a
 * change: it tilts the stick, raises the event, plays the sound and steers the hook. Letting go
 * takes the same path with Normal, so it has the same effects as dragging back to centre.
 */
#include "play/RockingBar.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIModule.h"
#include "play/ClawHook.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(RockingBar);

namespace {
const char* const kWheelSequence = "WheelSound";
}

void RockingBar::Describe(Description<RockingBar>& d) {
    d.Field("barType", &RockingBar::barType);
    d.Field("bar", &RockingBar::bar);
    d.Field("clawHook", &RockingBar::clawHook);
    d.Field("direction", &RockingBar::direction);
    d.Field("isPressed", &RockingBar::isPressed);
    d.Field("pressPosition", &RockingBar::pressPosition);
    d.Field("pointerPosition", &RockingBar::pointerPosition);
    d.Event("normalEvent", &RockingBar::normalEvent);
    d.Event("LeftEvent", &RockingBar::LeftEvent);
    d.Event("RightEvent", &RockingBar::RightEvent);
    d.Operation("SetDirection", &RockingBar::SetDirectionByIndex);
    d.Uses(AssetKind::Clip, "bar");
    d.Uses(AssetKind::Clip, "reverse_bar");
    d.Uses(AssetKind::Clip, "wheel_attack");
    d.Uses(AssetKind::Clip, "wheel_sustain");
    d.Uses(AssetKind::Clip, "wheel_decay");
}

void RockingBar::Start() {
    Ref<RockingBar> self(this);
    // The handler checks its reference, so a press that arrives after the bar is gone does
    // nothing.
    UIEventListener::Get(gameObject()).onPress = [self](GameObject&, bool pressed) {
        if (auto* b = self.get()) b->OnPress(pressed);
    };
}

void RockingBar::OnPress(bool pressed) {
    if (pressed) {
        const UITouch* touch = runtime().Module<UIModule>().currentTouch();
        finger_ = touch ? touch->fingerId : -1;
        pressPosition = touch ? touch->position : runtime().input().mousePosition();
        pointerPosition = pressPosition;
        isPressed = true;
    } else {
        isPressed = false;
        finger_ = -1;
        // Update does nothing once isPressed is false, so the return to centre has to happen here.
        // It is not subject to PlayEnabled, so a release recentres the stick even while play is
        // stopped.
        SetDirection(RockingDirection::Normal);
    }
}

Vec2 RockingBar::PointerPosition() const {
    for (auto& t : runtime().Module<UIModule>().touches())
        if (t.fingerId == finger_) return t.position;
    return runtime().input().mousePosition();
}

void RockingBar::Update() {
    if (!GameManage::PlayEnabled() || !isPressed) return;
    pointerPosition = PointerPosition();
    // Pressed at x = 200, the stick reads Right above 205, Left below 195, and Normal from 195 to
    // 205 inclusive.
    if (pointerPosition.x > pressPosition.x + kDeadZonePixels) SetDirection(RockingDirection::Right);
    else if (pointerPosition.x < pressPosition.x - kDeadZonePixels) SetDirection(RockingDirection::Left);
    else SetDirection(RockingDirection::Normal);
}

void RockingBar::SetDirection(RockingDirection d) {
    // Update calls this on each frame of a hold; without the early return the tween, event and
    // sound would start over every time.
    if (d == direction) return;
    // A change may come before the 0.3-second tilt is over, and two tweens would then pull at the
    // same rotation.
    if (barTween.IsActive()) barTween.Kill();
    ClawHook* hook = clawHook.get();
    if (d == RockingDirection::Normal) {
        if (bar) barTween = Tween::LocalRotateTo(*bar, {0, 0, 0}, 0.3f).SetEase(Ease::OutBack);
        normalEvent.Invoke();
        PlayReleaseSound();
        if (hook) hook->StopSteering();
    } else {
        bool right = d == RockingDirection::Right;
        if (bar) barTween = Tween::LocalRotateTo(*bar, {0, 0, right ? -25.0f : 25.0f}, 0.3f);
        (right ? RightEvent : LeftEvent).Invoke();
        PlayMoveSound();
        if (hook) right ? hook->SteerRight() : hook->SteerLeft();
    }
    // Stored last, so an event handler that calls GetDirection during the change still gets the
    // previous direction.
    direction = d;
}

void RockingBar::PlayMoveSound() {
    MgrAudio* audio = App::Audio();
    if (!audio) return;
    if (barType == RockingBarType::Default) {
        audio->PlaySound("bar", false, 1, 1);
    } else {
        audio->StopSound("wheel_decay");
        StartSequence(kWheelSequence, WheelSound());
    }
}

void RockingBar::PlayReleaseSound() {
    MgrAudio* audio = App::Audio();
    if (!audio) return;
    if (barType == RockingBarType::Default) {
        audio->PlaySound("reverse_bar", false, 1, 1);
    } else {
        // The sequence has to stop along with its clips: left waiting, it would start the looping
        // sustain clip after the release.
        StopSequence(kWheelSequence);
        audio->StopSound("wheel_attack");
        audio->StopSound("wheel_sustain");
        audio->PlaySound("wheel_decay", false, 1, 1);
    }
}

Sequence RockingBar::WheelSound() {
    if (auto* audio = App::Audio()) audio->PlaySound("wheel_attack", false, 1, 1);
    co_await Seconds(0.46);
    if (auto* audio = App::Audio()) audio->PlaySound("wheel_sustain", true, 1, 1);
}
