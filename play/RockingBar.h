#pragma once
// The joystick: held and dragged left or right of where the finger went down, it tilts its
// stick, raises its direction's event and steers the claw hook, which ignores the steering
// while it drops. A 5-pixel dead zone each side of the press point reads as centre.
// LeftEvent and RightEvent are also where a first visit's guide learns that the stick moved.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

class ClawHook;

// Selects the sound set: a lever's clicks or a wheel's hum.
enum class RockingBarType { Default, Wheel };
TOYCLAW_ENUM_NAMES(RockingBarType, "Default", "Wheel")

enum class RockingDirection { Normal, Left, Right };
TOYCLAW_ENUM_NAMES(RockingDirection, "Normal", "Left", "Right")

class RockingBar : public Behaviour {
public:
    RockingBarType barType = RockingBarType::Default;
    Ref<Transform> bar;
    Ref<ClawHook> clawHook;
    Event normalEvent, LeftEvent, RightEvent;
    RockingDirection direction = RockingDirection::Normal;
    Tween barTween;
    bool isPressed = false;
    Vec2 pressPosition;
    Vec2 pointerPosition;

    static constexpr float kDeadZonePixels = 5;

    static void Describe(Description<RockingBar>& d);

    void Start() override;
    void Update() override;

    void OnPress(bool pressed);
    void SetDirection(RockingDirection d);
    RockingDirection GetDirection() const { return direction; }
    void SetDirectionByIndex(int d) { SetDirection(static_cast<RockingDirection>(d)); }

private:
    void PlayMoveSound();
    void PlayReleaseSound();
    Sequence WheelSound();
    Vec2 PointerPosition() const;

    int finger_ = -1;  // the finger holding the stick, so a second finger on the button does not steer
};
