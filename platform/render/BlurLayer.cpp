/*
 * Turns a blur component into one quad draw command per Submit. The corners come from the camera's
 * view or from the object's transformed rectangle, and sorting fields and radius are then copied
 * onto the command for the backend to act on.
 */
#include "platform/render/BlurLayer.h"

#include "platform/render/Camera.h"
#include "platform/render/LocalToWorld.h"

TOYCLAW_REGISTER(BlurLayer);

void BlurLayer::Describe(Description<BlurLayer>& d) {
    d.Field("blurRadius", &BlurLayer::blurRadius);
    d.Field("fullScreen", &BlurLayer::fullScreen);
    d.Field("size", &BlurLayer::size);
    d.Field("tint", &BlurLayer::tint);
    d.Field("overlay", &BlurLayer::overlay);
    d.Field("sortingLayer", &BlurLayer::sortingLayer);
    d.Field("sortingOrder", &BlurLayer::sortingOrder);
}

void BlurLayer::Submit(DrawList& list, const Camera& camera) {
    if (blurRadius <= 0) return;
    Vec2 c[4];
    if (fullScreen) {
        Bounds2D v = camera.ViewBounds();
        // The overlay's view: a big enough square always covers the screen.
        if (overlay) v = {{-1e5f, -1e5f}, {1e5f, 1e5f}, true};
        c[0] = v.min, c[1] = {v.max.x, v.min.y}, c[2] = v.max, c[3] = {v.min.x, v.max.y};
    } else {
        // Corners run counter-clockwise from bottom-left, the order AddQuad expects; size {4, 3}
        // gives local corners at ±2 and ±1.5 before the transform.
        LocalToWorld m = LocalToWorld::Of(transform());
        Vec2 h = size / 2;
        c[0] = m({-h.x, -h.y}), c[1] = m({h.x, -h.y}), c[2] = m({h.x, h.y}), c[3] = m({-h.x, h.y});
    }
    // Texture 0 leaves the quad plain tint. The reference lasts only until the list's next Add, so
    // it is filled at once.
    DrawCommand& d = list.AddQuad(c, {0, 0}, {1, 1}, tint, 0);
    d.pass = overlay ? DrawPass::Overlay : DrawPass::World;
    d.layer = sortingLayer;
    d.order = sortingOrder;
    d.depth = transform().position().z;
    d.blurRadius = blurRadius;
}
