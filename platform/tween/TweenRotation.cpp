/*
 * Blends each Euler angle on its own, so 350 to 10 passes through 180.
 */
#include "platform/tween/TweenRotation.h"

TOYCLAW_REGISTER(TweenRotation);

Vec3 TweenRotation::ValueAt(float f) const { return from * (1 - f) + to * f; }
Vec3 TweenRotation::value() const { return transform().localEulerAngles(); }
void TweenRotation::SetValue(Vec3 v) { transform().SetLocalEulerAngles(v); }
