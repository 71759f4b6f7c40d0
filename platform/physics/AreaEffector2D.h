#pragma once
// Pushes the dynamic bodies inside this object's collider (one marked usedByEffector,
// normally a trigger) every physics step, in one direction, and can slow them down.
#include "platform/core/Math.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class PhysicsModule;

class AreaEffector2D : public Behaviour {
public:
    // Degrees counter-clockwise from +X; relative to this object's rotation unless
    // useGlobalAngle.
    float forceAngle = 0;
    float forceMagnitude = 0;
    bool useGlobalAngle = false;
    float drag = 0;
    float angularDrag = 0;

    static void Describe(Description<AreaEffector2D>& d);
    // The world direction of the push.
    Vec2 forceDirection() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsModule;
    PhysicsModule* module_ = nullptr;
};
