/*
 * Turns the chosen side into a point of the main camera's view, adds the offset and moves the
 * object there. Apply remembers the screen-change count it ran for, and LateUpdate calls it again
 * every frame until it has once succeeded, then only when that count differs. A camera that moves
 * or zooms without such a change leaves the object where it was.
 */
#include "platform/render/ScreenAnchor.h"

#include "platform/Runtime.h"
#include "platform/render/Camera.h"

TOYCLAW_REGISTER(ScreenAnchor);

bool ScreenAnchor::Apply() {
    Camera* camera = Camera::main(runtime());
    if (!camera) return false;
    Bounds2D view = camera->ViewBounds();
    Vec2 c = camera->center();
    // Starting from the centre, each switch sets one axis: TopLeft in a view from (-8, -4.5) to
    // (8, 4.5) with offset (1, -1) gives (-7, 3.5).
    Vec2 p = c;
    switch (side) {
        case ScreenAnchorSide::Left: case ScreenAnchorSide::TopLeft: case ScreenAnchorSide::BottomLeft: p.x = view.min.x; break;
        case ScreenAnchorSide::Right: case ScreenAnchorSide::TopRight: case ScreenAnchorSide::BottomRight: p.x = view.max.x; break;
        default: break;
    }
    switch (side) {
        case ScreenAnchorSide::Bottom: case ScreenAnchorSide::BottomLeft: case ScreenAnchorSide::BottomRight: p.y = view.min.y; break;
        case ScreenAnchorSide::Top: case ScreenAnchorSide::TopLeft: case ScreenAnchorSide::TopRight: p.y = view.max.y; break;
        default: break;
    }
    p += offset;
    transform().SetPosition({p.x, p.y, transform().position().z});
    placed_ = true;
    placedFor_ = runtime().system().screenChanges();
    return true;
}

void ScreenAnchor::OnEnable() { Apply(); }

// Again at start, for anchors whose side was set after they were added.
void ScreenAnchor::Start() { Apply(); }

void ScreenAnchor::LateUpdate() {
    // Before drawing: a camera that came later, or a screen that changed size.
    if (!placed_ || placedFor_ != runtime().system().screenChanges()) Apply();
}
