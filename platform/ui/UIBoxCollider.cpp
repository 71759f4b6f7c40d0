#include "platform/ui/UIBoxCollider.h"

#include "platform/Runtime.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/Widget.h"

TOYCLAW_REGISTER(UIBoxCollider);

bool UIBoxCollider::LocalRect(Vec2& mn, Vec2& mx) const {
    if (size.x > 0 && size.y > 0) {
        mn = center - size * 0.5f;
        mx = center + size * 0.5f;
        return true;
    }
    if (auto* w = GetComponent<Widget>()) {
        mn = w->localMin() + center;
        mx = w->localMax() + center;
        return w->width > 0 && w->height > 0;
    }
    return false;
}

bool UIBoxCollider::ContainsScreenPoint(Vec2 pixels) const {
    Vec2 mn, mx;
    return LocalRect(mn, mx) && UIGeometry::Contains(transform(), mn, mx, pixels);
}

void UIBoxCollider::Awake() { runtime().Module<UIModule>(); }
