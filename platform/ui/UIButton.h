#pragma once
// A touchable control: scene-bindable events for press (finger down on it), release (that
// finger up), click (up over the same object) and drag (moving while held), and a pressed
// look: the target's widget takes `pressedColor` and its scale is multiplied by
// `pressedScale` while any finger holds the button.
#include "platform/objects/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

class UIButton : public Behaviour {
public:
    Event onClick, onPress, onRelease, onDrag;
    Ref<GameObject> tweenTarget;  // what looks pressed; empty: this object
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    float pressedScale = 1;
    bool tintOnPress = true;

    static void Describe(Description<UIButton>& d) {
        d.Event("onClick", &UIButton::onClick);
        d.Event("onPress", &UIButton::onPress);
        d.Event("onRelease", &UIButton::onRelease);
        d.Event("onDrag", &UIButton::onDrag);
        d.Field("tweenTarget", &UIButton::tweenTarget);
        d.Field("pressedColor", &UIButton::pressedColor);
        d.Field("pressedScale", &UIButton::pressedScale);
        d.Field("tintOnPress", &UIButton::tintOnPress);
    }

    bool isPressed() const { return fingers_ > 0; }
    // The last drag's movement in screen pixels (for onDrag handlers).
    Vec2 lastDragDelta() const { return lastDragDelta_; }

    void Awake() override;
    void OnDisable() override;

    // Called by the interface module.
    void HandlePress(bool down);
    void HandleClick();
    void HandleDrag(Vec2 deltaPixels);

private:
    GameObject& target() const;
    void ShowPressed(bool pressed);
    int fingers_ = 0;
    bool lookSaved_ = false;
    Color normalColor_;
    Vec3 normalScale_{1, 1, 1};
    Vec2 lastDragDelta_;
};
