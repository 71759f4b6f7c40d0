#pragma once
// The top of an interface tree. Its children are laid out in interface units; the root
// places itself so that those units land on screen pixels for the overlay pass: its origin
// is the screen's centre and its scale is pixels per unit. With a reference height the
// screen is always `manualHeight` units tall and as wide as its aspect makes it, so the same
// layout fits a phone and a tablet; with pixel scaling one unit is one pixel.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

enum class UIRootScaling { ReferenceHeight, Pixels };
TOYCLAW_ENUM_NAMES(UIRootScaling, "ReferenceHeight", "Pixels")

class UIRoot : public Behaviour {
public:
    UIRootScaling scaling = UIRootScaling::ReferenceHeight;
    int manualHeight = 720;

    static void Describe(Description<UIRoot>& d) {
        d.Field("scaling", &UIRoot::scaling);
        d.Field("manualHeight", &UIRoot::manualHeight);
    }

    // For the current screen.
    float pixelsPerUnit() const;
    // The screen in interface units.
    Vec2 size() const;
    // Screen pixels (bottom-left origin) to this root's units (origin at the screen centre).
    Vec2 ScreenToUnits(Vec2 pixels) const;
    Vec2 UnitsToScreen(Vec2 units) const;
    // Places the root for the current screen size.
    void Apply();

    void Awake() override;

    // The root above (or on) an object, or null.
    static UIRoot* Of(const GameObject& object);
};
