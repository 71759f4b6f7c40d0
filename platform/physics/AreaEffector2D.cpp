/*
 * Registers the effector's fields, turns its angle into a unit vector, and joins or leaves the
 * PhysicsModule's effector list as the component is switched on and off.
 */
#include "platform/physics/AreaEffector2D.h"

#include <cmath>

#include "platform/Runtime.h"
#include "platform/physics/PhysicsModule.h"

TOYCLAW_REGISTER(AreaEffector2D);

void AreaEffector2D::Describe(Description<AreaEffector2D>& d) {
    d.Field("forceAngle", &AreaEffector2D::forceAngle);
    d.Field("forceMagnitude", &AreaEffector2D::forceMagnitude);
    d.Field("useGlobalAngle", &AreaEffector2D::useGlobalAngle);
    d.Field("drag", &AreaEffector2D::drag);
    d.Field("angularDrag", &AreaEffector2D::angularDrag);
}

Vec2 AreaEffector2D::forceDirection() const {
    // A local angle turns with the object: forceAngle 0 on an object rotated 90 degrees pushes
    // along +Y.
    float degrees = forceAngle + (useGlobalAngle ? 0.0f : transform().eulerAngles().z);
    float r = degrees * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

void AreaEffector2D::OnEnable() {
    module_ = &runtime().Module<PhysicsModule>();
    module_->AddEffector(*this);
}

void AreaEffector2D::OnDisable() {
    if (module_) module_->RemoveEffector(*this);
}
