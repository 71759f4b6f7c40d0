/*
 * Declares a box-shaped collider whose size can be written directly: edits are noticed by
 * comparison with builtSize_.
 */
#pragma once
#include "platform/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    static void Describe(Description<BoxCollider2D>& d);
    void SetSize(Vec2 s) { size = s; }
    void GetShapes(ColliderShapes& out) const override;

protected:
    bool TakeGeometryChange() override;

private:
    Vec2 builtSize_{-1, -1};
};
