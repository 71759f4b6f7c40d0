#pragma once
// The game's gesture input object (its root makes one from a template). While it is enabled,
// finger events are raised and drag recognisers run; disabling it suspends them all.
#include "platform/Runtime.h"
#include "platform/gesture/GestureModule.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class GestureInput : public Behaviour {
public:
    // For handlers bound in the same template; code listens through GestureModule.
    Event onFingerDown, onFingerUp;
    // The finger of the last event raised.
    GestureFinger lastFinger;

    static void Describe(Description<GestureInput>& d) {
        d.Event("onFingerDown", &GestureInput::onFingerDown);
        d.Event("onFingerUp", &GestureInput::onFingerUp);
    }
    // The runtime's gesture layer.
    static GestureModule& Gestures(Runtime& rt) { return rt.Module<GestureModule>(); }
    // Where a finger touches the world seen by the main camera, on the world's z = 0 plane (the
    // screen point itself when there is no camera); `screen` gets the screen point used.
    static Vec3 FingerWorldPoint(Runtime& rt, int finger, Vec3* screen = nullptr);
    // The finger is over an interface widget (tag "UI"), which world scrollers leave alone.
    static bool FingerOverInterface(Runtime& rt, int finger);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
