#pragma once
// Keeps an interface object at a screen edge or corner (`side` plus `offset` in units), or
// stretches its widget between two edges (`stretch` with the insets from those edges), so
// controls sit by the screen's edges on every aspect. Applied when enabled and again whenever
// the screen size changes.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

enum class UIAnchorSide { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
TOYCLAW_ENUM_NAMES(UIAnchorSide, "Center", "Left", "Right", "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft",
                   "BottomRight")
enum class UIStretch { None, Horizontal, Vertical, Both };
TOYCLAW_ENUM_NAMES(UIStretch, "None", "Horizontal", "Vertical", "Both")

class UIAnchor : public Behaviour {
public:
    UIAnchorSide side = UIAnchorSide::Center;
    Vec2 offset{0, 0};  // units from the anchor point (towards the inside: +x from Left, -x from Right)
    UIStretch stretch = UIStretch::None;
    float insetLeft = 0, insetRight = 0, insetBottom = 0, insetTop = 0;

    static void Describe(Description<UIAnchor>& d) {
        d.Field("side", &UIAnchor::side);
        d.Field("offset", &UIAnchor::offset);
        d.Field("stretch", &UIAnchor::stretch);
        d.Field("insetLeft", &UIAnchor::insetLeft);
        d.Field("insetRight", &UIAnchor::insetRight);
        d.Field("insetBottom", &UIAnchor::insetBottom);
        d.Field("insetTop", &UIAnchor::insetTop);
    }
    // Places (and stretches) the object for the current screen; false without a UIRoot above.
    bool Apply();
    void OnEnable() override;
};
