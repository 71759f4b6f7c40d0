#include "platform/physics/PolygonCollider2D.h"

TOYCLAW_REGISTER(PolygonCollider2D);

void PolygonCollider2D::Describe(Description<PolygonCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    if (points.size() < 3) return;
    ColliderShape s{ColliderShape::Kind::Polygon, {}, 0};
    for (Vec2 p : points) s.points.push_back(offset + p);
    out.push_back(std::move(s));
}

bool PolygonCollider2D::TakeGeometryChange() {
    if (built_ && points == builtPoints_) return false;
    builtPoints_ = points;
    built_ = true;
    return true;
}
