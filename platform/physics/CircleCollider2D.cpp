/*
 * Supplies a single circle centred on offset and reports radius edits by comparing with the last
 * built value.
 */
#include "platform/physics/CircleCollider2D.h"

TOYCLAW_REGISTER(CircleCollider2D);

void CircleCollider2D::Describe(Description<CircleCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::GetShapes(ColliderShapes& out) const {
    // A NaN radius fails this test too and gives no shape.
    if (!(radius > 0)) return;
    out.Add(ColliderShape::Kind::Circle, radius).points.push_back(offset);
}

bool CircleCollider2D::TakeGeometryChange() {
    if (radius == builtRadius_) return false;
    builtRadius_ = radius;
    return true;
}
