/*
 * Fades by reading the target's colour, replacing only its alpha and writing it back. The target
 * is looked up on each use, and a missing one is warned about once.
 */
#include "platform/tween/TweenAlpha.h"

#include "platform/Runtime.h"

TOYCLAW_REGISTER(TweenAlpha);

ColorTarget* TweenAlpha::Target() {
    auto* t = gameObject().GetComponent<ColorTarget>();
    if (!t && !warned_) {
        warned_ = true;
        runtime().log().Warning("TweenAlpha: " + transform().Path() + " has no widget or sprite to fade");
    }
    return t;
}

float TweenAlpha::ValueAt(float f) const { return from * (1 - f) + to * f; }
// Reads without warning; with no target it reports 1.
float TweenAlpha::value() const {
    auto* t = gameObject().GetComponent<ColorTarget>();
    return t ? t->GetColor().a : 1;
}
void TweenAlpha::SetValue(float v) {
    if (auto* t = Target()) {
        Color c = t->GetColor();
        c.a = v;
        t->SetColor(c);
    }
}
