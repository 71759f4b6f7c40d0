#pragma once
// Touch callbacks for code, on any interface object with a touch area:
// UIEventListener::Get(obj).onClick = [](GameObject&) { ... };
#include <functional>

#include "platform/objects/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

class UIEventListener : public Behaviour {
public:
    std::function<void(GameObject&)> onClick;
    std::function<void(GameObject&, bool pressed)> onPress;
    std::function<void(GameObject&, Vec2 deltaPixels)> onDrag;

    // The listener on an object, added when it has none.
    static UIEventListener& Get(GameObject& object);
    void Awake() override;
};
