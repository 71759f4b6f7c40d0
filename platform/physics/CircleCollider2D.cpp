#include "platform/physics/CircleCollider2D.h"

TOYCLAW_REGISTER(CircleCollider2D);

void CircleCollider2D::Describe(Description<CircleCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    if (!(radius > 0)) return;
    out.push_back({ColliderShape::Kind::Circle, {offset}, radius});
}

bool CircleCollider2D::TakeGeometryChange() {
    if (radius == builtRadius_) return false;
    builtRadius_ = radius;
    return true;
}
