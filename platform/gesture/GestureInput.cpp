#include "platform/gesture/GestureInput.h"

#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIModule.h"

TOYCLAW_REGISTER(GestureInput);

void GestureInput::OnEnable() { Gestures(runtime()).Register(*this); }

void GestureInput::OnDisable() {
    // Stopping never makes the module.
    GestureModule* m = runtime().FindModule<GestureModule>();
    if (!m) return;
    m->Unregister(*this);
    // Suspending ends drags in progress; an input object being destroyed (the world going
    // away) raises nothing into handlers that may be gone already.
    if (!m->activeInput() && !gameObject().destroyPending()) m->Suspend();
}

void GestureInput::Update() { Gestures(runtime()).Dispatch(); }

Vec3 GestureInput::FingerWorldPoint(Runtime& rt, int finger, Vec3* screen) {
    Vec2 at = Gestures(rt).FingerPosition(finger);
    Camera* camera = Camera::main(rt);
    Vec3 point{at.x, at.y, camera ? -camera->transform().position().z : 0};
    if (screen) *screen = point;
    return camera ? camera->ScreenToWorldPoint(point) : point;
}

bool GestureInput::FingerOverInterface(Runtime& rt, int finger) {
    UIModule* ui = rt.FindModule<UIModule>();
    if (!ui) return false;
    GameObject* hit = ui->HitTest(Gestures(rt).FingerPosition(finger));
    return hit && hit->CompareTag(UIModule::kInterfaceTag);
}
