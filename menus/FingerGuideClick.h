#pragma once
// A hint of a finger tapping the drop button: it grows in, then its authored tweeners play
// (the finger's tap, the touch point, two widening rings).
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class FingerGuideClick : public Behaviour {
public:
    Ref<GameObject> finger;
    Ref<GameObject> fingerPoint;
    Ref<GameObject> circular1;
    Ref<GameObject> circular2;

    static constexpr float kGrow = 0.5f;

    static void Describe(Description<FingerGuideClick>& d);

    void Awake() override;
    // Hidden with the controls before its taps began (the shop, the album), it begins them when back.
    void OnEnable() override;
    void Show();
    void Hide();

private:
    Sequence PlayTweeners();
    std::vector<Ref<GameObject>> pictures_;
    bool shown_ = false;
    bool tapping_ = false;  // the authored tweeners play
};
