/*
 * Blends all four channels, alpha included, linearly from one colour to the other and writes the
 * result to a target looked up on each use.
 */
#include "platform/tween/TweenColor.h"

#include "platform/Runtime.h"

TOYCLAW_REGISTER(TweenColor);

ColorTarget* TweenColor::Target() {
    auto* t = gameObject().GetComponent<ColorTarget>();
    if (!t && !warned_) {
        warned_ = true;
        runtime().log().Warning("TweenColor: " + transform().Path() + " has no widget or sprite to colour");
    }
    return t;
}

Color TweenColor::ValueAt(float f) const {
    return {from.r * (1 - f) + to.r * f, from.g * (1 - f) + to.g * f, from.b * (1 - f) + to.b * f,
            from.a * (1 - f) + to.a * f};
}
// Reads quietly: without a target the answer is white, and the warning is left to SetValue.
Color TweenColor::value() const {
    auto* t = gameObject().GetComponent<ColorTarget>();
    return t ? t->GetColor() : Color::White();
}
void TweenColor::SetValue(Color v) {
    if (auto* t = Target()) t->SetColor(v);
}
