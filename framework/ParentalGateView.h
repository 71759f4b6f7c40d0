#pragma once
// What the parental gate's view offers MgrPrefab::ShowParentalGate: the two actions it runs
// when the grown-up passes or cancels. The gate itself derives from this.
#include <functional>

#include "platform/objects/Behaviour.h"

class ParentalGateView : public Behaviour {
public:
    virtual void SetActions(std::function<void()> onPass, std::function<void()> onCancel) = 0;
};
