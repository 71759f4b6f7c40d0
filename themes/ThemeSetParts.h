#pragma once
// The parts of a themed set that cannot sit inside it: its joystick lives under the interface
// root and its claw character rides on the claw. They come and go with the set.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ThemeSetParts : public Behaviour {
public:
    std::vector<Ref<GameObject>> parts;

    static void Describe(Description<ThemeSetParts>& d);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool shown);
};
