#pragma once
// The home button of a machine or album scene: after the scene's first second a tap plays the
// button's sound and leaves for `_NextLevel`; once used it shows its pressed look and does
// nothing until SetReady(true) (the album's way back to a machine gives it back).
#include <string>

#include "platform/gesture/DragRecognizer.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class Home : public Behaviour {
public:
    Ref<GameObject> _LockSprite;    // the normal look
    Ref<GameObject> _UnlockSprite;  // the look once pressed
    std::string _NextLevel;
    // The carousel's drag, in a scene that has one: taps are ignored while it drags.
    Ref<DragRecognizer> carouselDrag;
    bool isReady = true;
    bool isBusy = true;

    static constexpr float kReadyAfter = 1;
    static constexpr float kClickGuard = 0.8f;
    static constexpr float kLoadDelay = 0.3f;

    static void Describe(Description<Home>& d);
    void Start() override;
    void OnPress(bool pressed);
    void OnClick();
    bool IsReady() const { return isReady; }
    void SetReady(bool ready);

private:
    bool Ignored() const;
    Ref<GameObject> Shown() const { return isReady ? _LockSprite : _UnlockSprite; }
};
