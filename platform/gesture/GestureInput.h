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

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
