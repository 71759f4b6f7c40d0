/*
 * Connects a collider component to the physics module and answers questions about it. Enabling
 * registers it with the PhysicsModule, which builds the Box2D fixtures that bounds() and
 * OverlapPoint() read; both bring the physics world up to date with the transforms first.
 * IsTouching() reads the module's stored pairs instead, without syncing.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody2D.h"

TOYCLAW_REGISTER(Collider2D);

void Collider2D::Describe(Description<Collider2D>& d) {
    d.Field("offset", &Collider2D::offset);
    d.Field("isTrigger", &Collider2D::isTrigger);
    d.Field("usedByEffector", &Collider2D::usedByEffector);
    d.Field("friction", &Collider2D::friction);
    d.Field("bounciness", &Collider2D::bounciness);
}

void Collider2D::OnEnable() {
    module_ = &runtime().Module<PhysicsModule>();
    module_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (module_) module_->RemoveCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger = trigger;
    // Rebuilds at once instead of at the next sync; UpdateCollider() sees that isTrigger differs
    // from builtTrigger_.
    if (module_ && registered_) module_->UpdateCollider(*this);
}

void Collider2D::SetOffset(Vec2 o) {
    offset = o;
    if (module_ && registered_) module_->UpdateCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!module_ || !registered_) return nullptr;
    // While a rebuild is due, attached_ may be out of date (a body may have been added above), so
    // the body is looked up afresh.
    if (needsBuild_) return module_->ResolveBody(const_cast<Collider2D&>(*this));
    return attached_;
}

ColliderBounds Collider2D::bounds() const {
    ColliderBounds out;
    if (!module_ || !registered_) return out;
    module_->SyncTransforms();
    for (b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB box;
            shape->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            // Polygons carry a thin skin that is not part of the outline.
            if (shape->GetType() == b2Shape::e_polygon) {
                // ComputeAABB() grows a polygon's box by its radius on each side; taking that off
                // again lets a 1 by 1 box measure 1 by 1.
                b2Vec2 r(shape->m_radius, shape->m_radius);
                box.lowerBound += r;
                box.upperBound -= r;
            }
            Vec2 lo{box.lowerBound.x, box.lowerBound.y}, hi{box.upperBound.x, box.upperBound.y};
            // The first box is copied, since merging with the defaults would mix in values that
            // belong to no shape.
            if (!out.valid) {
                out.min = lo;
                out.max = hi;
                out.valid = true;
            } else {
                out.min = {std::min(out.min.x, lo.x), std::min(out.min.y, lo.y)};
                out.max = {std::max(out.max.x, hi.x), std::max(out.max.y, hi.y)};
            }
        }
    }
    return out;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!module_ || !registered_) return false;
    module_->SyncTransforms();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (!module_ || &other == this) return false;
    // Pairs are stored with the smaller instance id as lo, so either side may ask: ids 7 and 3
    // look for lo 3, hi 7.
    uint64_t lo = std::min(instanceId(), other.instanceId()), hi = std::max(instanceId(), other.instanceId());
    for (const auto& p : module_->pairs_)
        if (p.lo == lo && p.hi == hi) return true;
    return false;
}
