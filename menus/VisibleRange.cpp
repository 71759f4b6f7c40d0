/*
 * Turns a target object on and off as the marker's renderer enters and leaves view. Start makes
 * the first decision itself through Seen; after that the two visibility events drive Show. The
 * root that markers share is kept in the runtime's Statics, so each runtime has its own.
 */
#include "menus/VisibleRange.h"

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

TOYCLAW_REGISTER(VisibleRange);

namespace {

struct VisibleStatics {
    Ref<Transform> root;
};

}  // namespace

void VisibleRange::Describe(Description<VisibleRange>& d) {
    d.Field("_Target", &VisibleRange::_Target);
    d.Field("baseName", &VisibleRange::baseName);
}

Transform* VisibleRange::VisibleRoot() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Statics<VisibleStatics>().root.get() : nullptr;
}

void VisibleRange::Start() {
    baseName = gameObject().name();
    // Held by reference, so the assignment below stores the new root for the markers that start
    // later.
    Ref<Transform>& root = runtime().Statics<VisibleStatics>().root;
    if (!root) root = &runtime().world().CreateObject(kRootName)->transform();
    // Must come before SetParent: afterwards the parent would be the shared root, and that would
    // become the target.
    if (!_Target) {
        if (Transform* parent = transform().parent()) _Target = &parent->gameObject();
    }
    transform().SetParent(root.get(), true);
    Show(Seen());
}

// With no renderer, or no valid bounds, the answer is seen, so the target stays on. Otherwise the
// boxes must overlap on both axes, touching edges included: a marker from x 9 to 11 overlaps a
// view from -10 to 10.
bool VisibleRange::Seen() const {
    const Renderer* renderer = gameObject().GetComponent<Renderer>();
    if (!renderer || renderer->isVisible()) return true;
    // Before the first picture nothing has been seen yet: ask the camera directly.
    const Camera* camera = Camera::main(runtime());
    if (!camera) return false;
    Bounds2D b = renderer->WorldBounds();
    if (!b.valid) return true;
    Bounds2D view = camera->ViewBounds();
    return b.min.x <= view.max.x && b.max.x >= view.min.x && b.min.y <= view.max.y && b.max.y >= view.min.y;
}

void VisibleRange::OnBecameVisible() { Show(true); }

void VisibleRange::OnBecameInvisible() { Show(false); }

void VisibleRange::Show(bool visible) {
    if (GameObject* target = _Target.get()) target->SetActive(visible);
    // Built from the stored baseName, so the prefixes do not pile up as visibility changes.
    gameObject().SetName((visible ? "( 0 0 )   " : "( -  - )   ") + baseName);
}
