#pragma once
// The red drop button: a press animates the cap and spring and, when the claw is free,
// starts the claw hook's descent. The cap comes back up once the finger is off and the press
// animation has ended. A first visit's guide holds presses back until the joystick was tried
// (HoldPresses, ReleasePresses) and hears each press that is taken (dropPressedEvent).
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ClawHook;

class CrawButton : public Behaviour {
public:
    bool canPress = false;
    Ref<Transform> buttonTop;
    Ref<Transform> buttonBottom;
    Ref<ClawHook> clawHook;
    bool isHeld = false;
    bool isAnimating = false;
    bool pressesHeld = false;  // presses do nothing at all, not even the cap
    Event dropPressedEvent;

    static void Describe(Description<CrawButton>& d);

    void Start() override;
    void OnPress(bool pressed);
    void HoldPresses() { pressesHeld = true; }
    void ReleasePresses() { pressesHeld = false; }

private:
    Sequence PressAnimation();
    void RaiseCap();
};
