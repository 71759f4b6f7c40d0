#pragma once
// The small grown-ups' button in a corner of the title and the carousel: it asks the parental
// gate, and only a right answer opens the grown-ups' panel.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class GrownupsButton : public Behaviour {
public:
    static constexpr float kBusySeconds = 0.8f;  // a double tap opens one gate

    static void Describe(Description<GrownupsButton>& d);
    void Start() override;
    void OnClick();

private:
    bool busy_ = false;
};
