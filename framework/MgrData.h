#pragma once
// The behaviour on the root's child "MgrData". It holds no game state: saved state goes
// through GameData. It tells a grown-up, once, on screen, when the save cannot be written.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MgrData : public Behaviour {
public:
    static void Describe(Description<MgrData>& d) {}
    void Update() override;

    static constexpr const char* kNotSavedText = "Progress is not being saved on this device (the save file cannot be written)";

private:
    bool noticeShown_ = false;
};
