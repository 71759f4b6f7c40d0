#include "platform/gesture/GestureInput.h"

#include "platform/objects/GameObject.h"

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
