#pragma once
// Keeps a world object at an edge or corner of the main camera's view: `side` names the
// point of the view and `offset` is in world units from it (towards the inside: +x from a
// left side, -y from a top one). Placed when enabled, at start, and again whenever the
// screen size changes, so corner pieces stay in their corners on every window size and aspect.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

enum class ScreenAnchorSide { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
TOYCLAW_ENUM_NAMES(ScreenAnchorSide, "Center", "Left", "Right", "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft",
                   "BottomRight")

class ScreenAnchor : public Behaviour {
public:
    ScreenAnchorSide side = ScreenAnchorSide::Center;
    Vec2 offset{0, 0};

    static void Describe(Description<ScreenAnchor>& d) {
        d.Field("side", &ScreenAnchor::side);
        d.Field("offset", &ScreenAnchor::offset);
    }
    // Places the object for the current view; false when there is no camera to place it by.
    bool Apply();
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    bool placed_ = false;
    unsigned placedFor_ = 0;  // the screen change it was placed for
};
