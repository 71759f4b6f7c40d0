/*
 * Turns screen pixels into interface units and back through one ratio, pixels per unit, worked out
 * afresh from the current screen at each call. The transform, by contrast, is only written by
 * Apply, so after a screen change it keeps its old place and scale until Apply runs again.
 */
#include "platform/ui/UIRoot.h"

#include "platform/Runtime.h"
#include "platform/ui/UIModule.h"

TOYCLAW_REGISTER(UIRoot);

// Never below 1 either way, so pixelsPerUnit stays above zero and the divisions by it hold.
static Vec2 ScreenSize(Runtime& rt) {
    auto& s = rt.system();
    return {static_cast<float>(std::max(1, s.screenWidth())), static_cast<float>(std::max(1, s.screenHeight()))};
}

float UIRoot::pixelsPerUnit() const {
    if (scaling == UIRootScaling::Pixels || manualHeight <= 0) return 1;
    // A screen 1440 pixels tall with manualHeight 720 gives 2 pixels per unit.
    return ScreenSize(runtime()).y / static_cast<float>(manualHeight);
}

Vec2 UIRoot::size() const { return ScreenSize(runtime()) / pixelsPerUnit(); }

Vec2 UIRoot::ScreenToUnits(Vec2 pixels) const { return (pixels - ScreenSize(runtime()) * 0.5f) / pixelsPerUnit(); }

Vec2 UIRoot::UnitsToScreen(Vec2 units) const { return units * pixelsPerUnit() + ScreenSize(runtime()) * 0.5f; }

void UIRoot::Apply() {
    float ppu = pixelsPerUnit();
    Vec2 centre = ScreenSize(runtime()) * 0.5f;
    Transform& t = transform();
    t.SetLocalRotation(Quat::Identity());
    if (t.parent()) {
        // A root below something else still maps its units onto the screen.
        t.SetPosition({centre.x, centre.y, 0});
        // The parent's scale is divided out; a zero axis counts as 1.
        Vec3 ps = t.parent()->lossyScale();
        t.SetLocalScale({ppu / (ps.x ? ps.x : 1), ppu / (ps.y ? ps.y : 1), 1});
    } else {
        t.SetLocalPosition({centre.x, centre.y, 0});
        t.SetLocalScale({ppu, ppu, 1});
    }
}

void UIRoot::Awake() {
    runtime().Module<UIModule>();
    Apply();
}

UIRoot* UIRoot::Of(const GameObject& object) { return object.GetComponentInParent<UIRoot>(); }
