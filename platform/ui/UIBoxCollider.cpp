/*
 * Answers whether a screen point falls in an object's touch rectangle. LocalRect picks the
 * rectangle, and ContainsScreenPoint tests it through UIGeometry under a UIRoot or through the
 * main camera elsewhere.
 */
#include "platform/ui/UIBoxCollider.h"

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

TOYCLAW_REGISTER(UIBoxCollider);

bool UIBoxCollider::LocalRect(Vec2& mn, Vec2& mx) const {
    // Both sides must be positive: a size of 50 x 0 falls back to the widget, whose rectangle is
    // then shifted by center.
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
    if (!LocalRect(mn, mx)) return false;
    if (UIRoot::Of(gameObject())) return UIGeometry::Contains(transform(), mn, mx, pixels);
    // A world object (a button among the sprites): the point goes through the main camera.
    Camera* camera = Camera::main(runtime());
    if (!camera) return false;
    Vec3 world = camera->ScreenToWorldPoint({pixels.x, pixels.y, 0});
    // Taking the object's own z puts the point on its plane before the transform is undone.
    Vec3 local = transform().InverseTransformPoint({world.x, world.y, transform().position().z});
    return local.x >= mn.x && local.x <= mx.x && local.y >= mn.y && local.y <= mx.y;
}

void UIBoxCollider::Awake() { runtime().Module<UIModule>(); }
