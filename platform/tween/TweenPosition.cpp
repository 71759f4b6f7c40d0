/*
 * Moves an object along the straight line between two points, reading and writing the same space,
 * as worldSpace chooses.
 */
#include "platform/tween/TweenPosition.h"

TOYCLAW_REGISTER(TweenPosition);

Vec3 TweenPosition::ValueAt(float f) const { return from * (1 - f) + to * f; }
Vec3 TweenPosition::value() const { return worldSpace ? transform().position() : transform().localPosition(); }
void TweenPosition::SetValue(Vec3 v) {
    if (worldSpace)
        transform().SetPosition(v);
    else
        transform().SetLocalPosition(v);
}
