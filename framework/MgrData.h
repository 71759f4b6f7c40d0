#pragma once
// The behaviour on the root's child "MgrData". It holds nothing: saved state goes through GameData.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MgrData : public Behaviour {
public:
    static void Describe(Description<MgrData>& d) {}
};
