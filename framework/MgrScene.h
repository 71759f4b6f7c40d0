#pragma once
// Base of the scene controllers: each registers itself with the root when it is created.
// A derived controller with its own Awake must call MgrScene::Awake().
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MgrScene : public Behaviour {
public:
    static void Describe(Description<MgrScene>& d) {}
    void Awake() override;
};
