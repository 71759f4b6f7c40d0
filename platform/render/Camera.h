#pragma once
// An orthographic camera looking down -z at the x/y plane. Screen pixels have their origin at
// the bottom-left corner (as input does); the view is 2 * orthographicSize units high and as
// wide as the screen's aspect makes it.
#include <memory>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"

class Runtime;

enum class ScreenCorner { BottomLeft, BottomRight, TopRight, TopLeft };

class Camera : public Behaviour {
public:
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;  // cameras draw in depth order; the main camera is the one that draws

    static void Describe(Description<Camera>& d);
    // A camera brings the rendering module into its runtime (visibility runs from then on).
    void Awake() override;

    // The first enabled camera tagged "MainCamera" on an active object, else the first
    // enabled camera, else null.
    static Camera* main(Runtime& rt);
    static Camera* main();

    // The screen this camera draws on, in pixels (the runtime's screen unless overridden).
    Vec2 screenSize() const;
    void SetScreenSize(Vec2 pixels) { screenOverride_ = pixels; }
    float aspect() const;
    // World units per screen pixel.
    float unitsPerPixel() const;
    // The view's centre in the world (the camera's position, or the standalone centre).
    Vec2 center() const;
    // Bottom-left and top-right world corners of the view.
    Bounds2D ViewBounds() const;

    // x, y in pixels from the bottom-left; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Viewport: 0..1 across the screen from the bottom-left.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenCornerWorldPoint(ScreenCorner corner) const;

    // A camera that is no object's component (the overlay's): its centre is set here.
    static std::unique_ptr<Camera> MakeStandalone(Runtime& rt);
    void SetStandaloneCenter(Vec2 c) { standaloneCenter_ = c; }
    bool standalone() const { return standaloneRuntime_ != nullptr; }

private:
    Runtime& rt() const;
    float cameraZ() const;
    Vec2 screenOverride_{0, 0};
    Runtime* standaloneRuntime_ = nullptr;
    Vec2 standaloneCenter_{0, 0};
};
