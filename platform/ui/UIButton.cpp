/*
 * Turns the calls from UIModule::Send into scene events and a pressed look. HandlePress counts the
 * fingers holding the button and changes the look only for the first finger down and the last one
 * up, while the press and release events fire for each finger.
 */
#include "platform/ui/UIButton.h"

#include "platform/Runtime.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/Widget.h"

TOYCLAW_REGISTER(UIButton);

void UIButton::Awake() { runtime().Module<UIModule>(); }

GameObject& UIButton::target() const { return tweenTarget ? *tweenTarget : gameObject(); }

void UIButton::ShowPressed(bool pressed) {
    GameObject& t = target();
    Widget* w = t.GetComponent<Widget>();
    if (pressed) {
        // Saving twice would store the pressed look as the normal one.
        if (lookSaved_) return;
        lookSaved_ = true;
        normalScale_ = t.transform().localScale();
        if (w) normalColor_ = w->color;
        if (w && tintOnPress) {
            // The alpha stays with whoever fades the widget.
            w->color = {pressedColor.r, pressedColor.g, pressedColor.b, w->color.a};
        }
        if (pressedScale != 1) t.transform().SetLocalScale(normalScale_ * pressedScale);
    } else {
        if (!lookSaved_) return;
        lookSaved_ = false;
        if (w && tintOnPress) w->color = {normalColor_.r, normalColor_.g, normalColor_.b, w->color.a};
        if (pressedScale != 1) t.transform().SetLocalScale(normalScale_);
    }
}

void UIButton::OnDisable() {
    // Send skips a disabled button, so a release may never arrive to count these fingers down.
    fingers_ = 0;
    ShowPressed(false);
}

void UIButton::HandlePress(bool down) {
    if (down) {
        if (++fingers_ == 1) ShowPressed(true);
        onPress.Invoke();
    } else {
        // After OnDisable the count is already 0, and a late release must not take it below.
        if (fingers_ > 0 && --fingers_ == 0) ShowPressed(false);
        onRelease.Invoke();
    }
}

void UIButton::HandleClick() { onClick.Invoke(); }

void UIButton::HandleDrag(Vec2 delta) {
    lastDragDelta_ = delta;
    onDrag.Invoke();
}
