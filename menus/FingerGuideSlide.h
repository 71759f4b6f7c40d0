#pragma once
// A hint of a finger sliding the joystick: each hand grows in, presses, slides `length` along
// its own x while its finger presses in, and starts over, until the hint is hidden. Its hands
// start shrunk to nothing when it is made, so the guide may show it before its first frame.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class GuideFinger;

class FingerGuideSlide : public Behaviour {
public:
    float length = 10;
    float depth = 3;
    float duration = 1;
    std::vector<Ref<GuideFinger>> myFinger;

    static constexpr float kFade = 0.3f;

    static void Describe(Description<FingerGuideSlide>& d);

    void Awake() override;
    // Hidden with the controls while shown (the shop, the album), it starts over when back.
    void OnEnable() override;
    void Show();
    // Fades every picture of the hint out and removes the hint.
    void Hide();

private:
    Sequence PlayLoop();
    void ResetLoop();
    std::vector<Ref<GameObject>> pictures_;  // everything with a colour under the hint
    bool shown_ = false;
};
