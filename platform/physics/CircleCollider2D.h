/*
 * Declares a round collider; SetRadius just stores the value, and the change is noticed when
 * TakeGeometryChange next runs.
 */
#pragma once
#include "platform/physics/Collider2D.h"

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    static void Describe(Description<CircleCollider2D>& d);
    void SetRadius(float r) { radius = r; }
    void GetShapes(ColliderShapes& out) const override;

protected:
    bool TakeGeometryChange() override;

private:
    float builtRadius_ = -1;
};
