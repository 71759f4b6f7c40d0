#pragma once
// The first visit's guide of a machine: a finger slides the joystick one way, then the other,
// then taps the red button. The hints move on when the joystick really moves; the drop button
// stays held until the joystick was tried or 15 s have passed; the first drop ends the guide
// for that machine for good. The scene binds the joystick's LeftEvent and RightEvent and the
// drop button's dropPressedEvent to it; they fire on every move and press, and outside a first
// visit the guide ignores them.
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class CrawButton;
class FingerGuideClick;
class FingerGuideSlide;

class Teach : public Behaviour {
public:
    std::string sceneIndex;  // the machine's part of its first-play key
    bool isFirstPlay = true;
    bool isSlide = false;
    Ref<FingerGuideSlide> _leftFingerGuideSlide;
    Ref<FingerGuideSlide> _rightFingerGuideSlide;
    Ref<FingerGuideClick> _fingerGuideClick;
    Ref<CrawButton> _crawButton;  // held until the joystick step is done
    Ref<GameObject> _guideButton;  // another hint of the first visit, switched off on later ones

    static constexpr float kDropHintDelay = 15;

    static void Describe(Description<Teach>& d);

    // The scene's guide (found once and cached).
    static Teach* Instance();

    void Start() override;
    // Hidden with the controls (the shop, the album), the 15 s wait pauses and goes on after.
    void OnEnable() override;
    void OnDisable() override;

    void OnMovedLeft();
    void OnMovedRight();
    void OnDropPressed();
    void ShowDropHint();

private:
    Sequence DropHintLater(float seconds);
    void SlideDone();
    void HideSlideHints();
    bool waiting_ = false;    // the 15 s wait was started
    double dropHintAt_ = 0;   // when it ends
    float dropHintLeft_ = 0;  // what was left of it when hidden
};
