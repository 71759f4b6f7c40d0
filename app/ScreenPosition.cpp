/*
 * Converts an object's world position to pixels by one of two routes, and gives no value when that
 * route's render module or camera is absent.
 */
#include "app/ScreenPosition.h"

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

std::optional<Vec2> ScreenPosition(Runtime& rt, const GameObject& object) {
    Vec3 world = object.transform().position();
    float screenH = static_cast<float>(std::max(1, rt.system().screenHeight()));
    if (UIRoot::Of(object) || object.GetComponent<Widget>()) {
        RenderModule* render = rt.FindModule<RenderModule>();
        if (!render) return std::nullopt;
        Vec2 p = render->OverlayToScreen(world.xy());
        // The mapped y grows upwards, so it is flipped: on a 600-pixel screen, 450 becomes 150.
        return Vec2{p.x, screenH - p.y};
    }
    Camera* cam = Camera::main(rt);
    if (!cam) return std::nullopt;
    Vec3 p = cam->WorldToScreenPoint(world);
    return Vec2{p.x, cam->screenSize().y - p.y};
}
