/*
 * Blends the local scale linearly per axis: halfway from 1 to 3 is 2.
 */
#include "platform/tween/TweenScale.h"

TOYCLAW_REGISTER(TweenScale);

Vec3 TweenScale::ValueAt(float f) const { return from * (1 - f) + to * f; }
Vec3 TweenScale::value() const { return transform().localScale(); }
void TweenScale::SetValue(Vec3 v) { transform().SetLocalScale(v); }
