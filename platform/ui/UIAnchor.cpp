/*
 * Works out where an anchored object belongs on its UIRoot and moves it there, stretching its
 * widget on the way if asked. Apply works in the root's units, measured from the root's centre,
 * then converts the result to world space. OnEnable calls it, and so does UIModule::ApplyLayout
 * once the roots are fitted.
 */
#include "platform/ui/UIAnchor.h"

#include "platform/Runtime.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

TOYCLAW_REGISTER(UIAnchor);

bool UIAnchor::Apply() {
    UIRoot* root = UIRoot::Of(gameObject());
    // An anchor on the root's own object is refused, since it would be placed relative to itself.
    if (!root || root == GetComponent<UIRoot>()) return false;
    root->Apply();
    Vec2 half = root->size() * 0.5f;
    Vec2 anchor{0, 0};
    switch (side) {
        case UIAnchorSide::Left: case UIAnchorSide::TopLeft: case UIAnchorSide::BottomLeft: anchor.x = -half.x; break;
        case UIAnchorSide::Right: case UIAnchorSide::TopRight: case UIAnchorSide::BottomRight: anchor.x = half.x; break;
        default: break;
    }
    switch (side) {
        case UIAnchorSide::Bottom: case UIAnchorSide::BottomLeft: case UIAnchorSide::BottomRight: anchor.y = -half.y; break;
        case UIAnchorSide::Top: case UIAnchorSide::TopLeft: case UIAnchorSide::TopRight: anchor.y = half.y; break;
        default: break;
    }
    Vec2 p = anchor + offset;
    Widget* w = GetComponent<Widget>();
    bool horizontal = stretch == UIStretch::Horizontal || stretch == UIStretch::Both;
    bool vertical = stretch == UIStretch::Vertical || stretch == UIStretch::Both;
    if (w && horizontal) {
        w->width = std::max(0.0f, 2 * half.x - insetLeft - insetRight);
        // A stretched axis drops side and offset. With a root 800 wide, insets 50 and 150 and
        // pivot 0.5, the width is 600 and x is -400 + 50 + 300 = -50.
        p.x = -half.x + insetLeft + w->pivot.x * w->width;
    }
    if (w && vertical) {
        w->height = std::max(0.0f, 2 * half.y - insetBottom - insetTop);
        p.y = -half.y + insetBottom + w->pivot.y * w->height;
    }
    Vec3 world = root->transform().TransformPoint({p.x, p.y, 0});
    // Only x and y move; the object keeps its own z.
    transform().SetPosition({world.x, world.y, transform().position().z});
    return true;
}

void UIAnchor::OnEnable() {
    runtime().Module<UIModule>();
    Apply();
}
