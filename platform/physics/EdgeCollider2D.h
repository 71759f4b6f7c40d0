#pragma once
// An open line of segments (floors, walls, slopes); it has no inside.
#include "platform/physics/Collider2D.h"

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

    static void Describe(Description<EdgeCollider2D>& d);
    void SetPoints(std::vector<Vec2> p) { points = std::move(p); }
    void GetShapes(ColliderShapes& out) const override;

protected:
    bool TakeGeometryChange() override;

private:
    std::vector<Vec2> builtPoints_;
    bool built_ = false;
};
