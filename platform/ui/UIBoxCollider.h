#pragma once
// The touch area of an interface object: a rectangle in the object's units, by default the
// size of the widget on the same object. Hit tests find the top-most enabled collider (or
// touchable widget) under a screen point. On a world object (no UIRoot above it) the rectangle
// is in world units and the point is seen through the main camera; such colliders lie below
// every widget, as the world draws below the interface.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class UIBoxCollider : public Behaviour {
public:
    Vec2 size{0, 0};  // 0 x 0: the widget's size
    Vec2 center{0, 0};

    static void Describe(Description<UIBoxCollider>& d) {
        d.Field("size", &UIBoxCollider::size);
        d.Field("center", &UIBoxCollider::center);
    }
    // The rectangle in local units; false when there is nothing to touch.
    bool LocalRect(Vec2& min, Vec2& max) const;
    bool ContainsScreenPoint(Vec2 pixels) const;
    void Awake() override;
};
