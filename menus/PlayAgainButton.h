#pragma once
// A big "Play again" button: a tap plays the button's tap, bounces it, and goes back to
// the machine (through the scene loader, with a fade). Only the first tap counts.
#include <string>

#include "framework/LoadMode.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class PlayAgainButton : public Behaviour {
public:
    std::string sceneName = "e_01";
    float delay = 0.2f;  // lets the bounce show before the screen fades
    LoadMode loadMode = LoadMode::FadeAsync;

    static void Describe(Description<PlayAgainButton>& d);

    void PlayAgain();
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};
