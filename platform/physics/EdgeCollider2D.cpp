#include "platform/physics/EdgeCollider2D.h"

TOYCLAW_REGISTER(EdgeCollider2D);

void EdgeCollider2D::Describe(Description<EdgeCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("points", &EdgeCollider2D::points);
}

void EdgeCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    if (points.size() < 2) return;
    ColliderShape s{ColliderShape::Kind::Chain, {}, 0};
    for (Vec2 p : points) s.points.push_back(offset + p);
    out.push_back(std::move(s));
}

bool EdgeCollider2D::TakeGeometryChange() {
    if (built_ && points == builtPoints_) return false;
    builtPoints_ = points;
    built_ = true;
    return true;
}
