#pragma once
// Touch callbacks for code, on any interface object with a touch area:
// UIEventListener::Get(obj).onClick = [](GameObject&) { ... };
#include "platform/objects/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/SharedHandler.h"

class UIEventListener : public Behaviour {
public:
    SharedHandler<void(GameObject&)> onClick;
    SharedHandler<void(GameObject&, bool pressed)> onPress;
    SharedHandler<void(GameObject&, Vec2 deltaPixels)> onDrag;

    // The listener on an object, added when it has none.
    static UIEventListener& Get(GameObject& object);
    void Awake() override;
};
