#pragma once
// A transform's mapping of local x/y to world x/y, taken once per draw instead of per vertex.
#include "platform/objects/Transform.h"

struct LocalToWorld {
    Vec2 origin, axisX{1, 0}, axisY{0, 1};
    float z = 0;

    static LocalToWorld Of(const Transform& t) {
        LocalToWorld m;
        Vec3 p[3];
        t.WorldAxes(p);
        m.origin = p[0].xy();
        m.z = p[0].z;
        m.axisX = p[1].xy() - m.origin;
        m.axisY = p[2].xy() - m.origin;
        return m;
    }
    Vec2 operator()(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
};

// Grows bounds to hold a point.
inline void Encapsulate(Bounds2D& b, Vec2 p) {
    if (!b.valid) {
        b = {p, p, true};
        return;
    }
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
}
