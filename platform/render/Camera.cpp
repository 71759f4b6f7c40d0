/*
 * Converts between world, screen and viewport coordinates for an orthographic view, and finds the
 * main camera of a runtime. The conversions all derive from screenSize, unitsPerPixel and center,
 * so a change to one of these moves them together. A camera works either as an object's component
 * or standalone, and the private helpers pick the right source of runtime, centre and z.
 */
#include "platform/render/Camera.h"

#include "platform/Runtime.h"
#include "platform/render/RenderModule.h"

TOYCLAW_REGISTER(Camera);

void Camera::Describe(Description<Camera>& d) {
    d.Field("orthographicSize", &Camera::orthographicSize);
    d.Field("backgroundColor", &Camera::backgroundColor);
    d.Field("depth", &Camera::depth);
}

void Camera::Awake() { runtime().Module<RenderModule>(); }

Camera* Camera::main(Runtime& rt) {
    // Asked many times a frame: the world's index by type makes this a walk over its cameras.
    static const std::string kMain = "MainCamera";
    World& world = rt.world();
    if (Camera* c = world.FindObjectOfType<Camera>([](Camera& k) { return k.enabled() && k.CompareTag(kMain); }))
        return c;
    // Reached only when no enabled camera carries the tag; null if none is enabled at all.
    return world.FindObjectOfType<Camera>([](Camera& k) { return k.enabled(); });
}

Camera* Camera::main() { return main(Runtime::Current()); }

std::unique_ptr<Camera> Camera::MakeStandalone(Runtime& rt) {
    auto c = std::make_unique<Camera>();
    c->standaloneRuntime_ = &rt;
    return c;
}

Runtime& Camera::rt() const { return standaloneRuntime_ ? *standaloneRuntime_ : runtime(); }

Vec2 Camera::screenSize() const {
    // The override counts only when both sides are positive; otherwise the runtime's screen is
    // used, held to at least 1 pixel so that aspect and unitsPerPixel never divide by zero.
    if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
    const SystemInfo& s = rt().system();
    return {static_cast<float>(std::max(1, s.screenWidth())), static_cast<float>(std::max(1, s.screenHeight()))};
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.x / s.y;
}

float Camera::unitsPerPixel() const { return 2 * orthographicSize / screenSize().y; }

// A standalone camera belongs to no object, so the transform is read only in the other case.
Vec2 Camera::center() const { return standalone() ? standaloneCenter_ : transform().position().xy(); }

float Camera::cameraZ() const { return standalone() ? -10.0f : transform().position().z; }

Bounds2D Camera::ViewBounds() const {
    Vec2 c = center();
    Vec2 half{orthographicSize * aspect(), orthographicSize};
    return {c - half, c + half, true};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec2 s = screenSize();
    // With orthographicSize 5 on a screen 1000 pixels high, a pixel is 0.01 units and k is 100: a
    // point 1 unit right of the centre lands 100 pixels right of the middle.
    float k = 1 / unitsPerPixel();
    Vec2 c = center();
    return {(w.x - c.x) * k + s.x / 2, (w.y - c.y) * k + s.y / 2, w.z - cameraZ()};
}

// Exact inverse of WorldToScreenPoint, z included; keep the two in step.
Vec3 Camera::ScreenToWorldPoint(Vec3 p) const {
    Vec2 s = screenSize();
    float u = unitsPerPixel();
    Vec2 c = center();
    return {(p.x - s.x / 2) * u + c.x, (p.y - s.y / 2) * u + c.y, cameraZ() + p.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec2 s = screenSize();
    return ScreenToWorldPoint({v.x * s.x, v.y * s.y, v.z});
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec2 s = screenSize();
    Vec3 p = WorldToScreenPoint(w);
    return {p.x / s.x, p.y / s.y, p.z};
}

Vec3 Camera::ScreenCornerWorldPoint(ScreenCorner corner) const {
    switch (corner) {
        // z 0 means no distance in front, so the corners lie at the camera's own z.
        case ScreenCorner::BottomLeft: return ViewportToWorldPoint({0, 0, 0});
        case ScreenCorner::BottomRight: return ViewportToWorldPoint({1, 0, 0});
        case ScreenCorner::TopRight: return ViewportToWorldPoint({1, 1, 0});
        case ScreenCorner::TopLeft: return ViewportToWorldPoint({0, 1, 0});
    }
    return {};
}
