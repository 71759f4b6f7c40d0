#pragma once
// A hint by the bottom-right corner that fades in, and fades out for good once the object
// tagged "Player" reaches its trigger zone.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class Collider2D;

class GuideButton : public Behaviour {
public:
    Ref<GameObject> disappearTrigger;  // a 2D trigger
    Vec3 fromCorner{-2.2f, 2, 0};      // its place from the screen's bottom-right corner

    static constexpr float kFade = 0.5f;
    static constexpr const char* kPlayerTag = "Player";

    static void Describe(Description<GuideButton>& d);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void FadeIn();
    void FadeOut();
    void MoveForExtremeScreen();
    void OnZoneEntered(Collider2D& other);

private:
    int listener_ = 0;
};
