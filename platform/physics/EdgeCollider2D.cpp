/*
 * Turns the point list into one open chain shifted by offset, and keeps a copy of the points to
 * detect edits.
 */
#include "platform/physics/EdgeCollider2D.h"

TOYCLAW_REGISTER(EdgeCollider2D);

void EdgeCollider2D::Describe(Description<EdgeCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("points", &EdgeCollider2D::points);
}

void EdgeCollider2D::GetShapes(ColliderShapes& out) const {
    if (points.size() < 2) return;
    ColliderShape& s = out.Add(ColliderShape::Kind::Chain);
    for (Vec2 p : points) s.points.push_back(offset + p);
}

bool EdgeCollider2D::TakeGeometryChange() {
    // built_ makes the first call report a change even when points is as empty as builtPoints_.
    if (built_ && points == builtPoints_) return false;
    builtPoints_ = points;
    built_ = true;
    return true;
}
