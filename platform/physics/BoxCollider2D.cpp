/*
 * Gives a rectangle centred on offset as one polygon and tells the module when size has changed
 * since the last build.
 */
#include "platform/physics/BoxCollider2D.h"

TOYCLAW_REGISTER(BoxCollider2D);

void BoxCollider2D::Describe(Description<BoxCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("size", &BoxCollider2D::size);
}

void BoxCollider2D::GetShapes(ColliderShapes& out) const {
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(size.x > 0) || !(size.y > 0)) return;
    Vec2 h = size * 0.5f;
    out.Add(ColliderShape::Kind::Polygon)
        .points.assign({offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y}, offset + Vec2{-h.x, h.y}});
}

bool BoxCollider2D::TakeGeometryChange() {
    if (size == builtSize_) return false;
    builtSize_ = size;
    return true;
}
