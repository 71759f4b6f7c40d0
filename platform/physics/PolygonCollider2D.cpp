/*
 * Emits the outline, shifted by offset, as a single polygon and tells when its points have
 * changed.
 */
#include "platform/physics/PolygonCollider2D.h"

TOYCLAW_REGISTER(PolygonCollider2D);

void PolygonCollider2D::Describe(Description<PolygonCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::GetShapes(ColliderShapes& out) const {
    if (points.size() < 3) return;
    ColliderShape& s = out.Add(ColliderShape::Kind::Polygon);
    for (Vec2 p : points) s.points.push_back(offset + p);
}

bool PolygonCollider2D::TakeGeometryChange() {
    // built_ makes the first call report a change even when points is empty, as builtPoints_ is
    // then too.
    if (built_ && points == builtPoints_) return false;
    builtPoints_ = points;
    built_ = true;
    return true;
}
