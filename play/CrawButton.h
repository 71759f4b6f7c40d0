#pragma once
// The red drop button: a press animates the cap and spring and, when the claw is free,
// starts the claw hook's descent. The cap comes back up once the finger is off and the press
// animation has ended.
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

    static void Describe(Description<CrawButton>& d);

    void Start() override;
    void OnPress(bool pressed);

private:
    Sequence PressAnimation();
    void RaiseCap();
};
