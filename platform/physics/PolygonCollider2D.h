/*
 * Holds an outline, a unit square by default, beside a copy of the points last reported as
 * changed.
 */
#pragma once
// A closed outline; concave outlines are split into convex pieces.
#include "platform/physics/Collider2D.h"

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    static void Describe(Description<PolygonCollider2D>& d);
    void SetPoints(std::vector<Vec2> p) { points = std::move(p); }
    void GetShapes(ColliderShapes& out) const override;

protected:
    bool TakeGeometryChange() override;

private:
    // Compared by value, so direct writes to points are noticed as well as SetPoints.
    std::vector<Vec2> builtPoints_;
    bool built_ = false;
};
