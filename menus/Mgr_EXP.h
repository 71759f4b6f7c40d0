#pragma once
// The selection scene's controller. Registering as the scene's controller is all it needs to
// do: every machine is open to the player.
#include "framework/MgrScene.h"
#include "platform/reflect/TypeRegistry.h"

class SlideMachinePanel;

class Mgr_EXP : public MgrScene {
public:
    Ref<SlideMachinePanel> m_slidePanel;

    static void Describe(Description<Mgr_EXP>& d);
};
