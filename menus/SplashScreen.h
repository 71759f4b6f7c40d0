#pragma once
// The brand splash, the game's first scene: five brand sounds, the brand mark slides away,
// then the logo scene.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SplashScreen : public Behaviour {
public:
    Ref<GameObject> _Tamsk;  // the brand mark that slides down off the screen at the end

    static constexpr float kSlide = 15;  // units down: the height of the screen
    static constexpr float kSlideSeconds = 0.5f;

    static void Describe(Description<SplashScreen>& d);
    void Start() override;

private:
    Sequence Play();
};
