#pragma once
// The welcome present of the selection scene: a wrapped box in a corner that wiggles until
// the child taps it, once per installation. Opening it pops the lid with a sparkle and a
// cheer, gives the starter toys (each recorded as won, as the award panel records a toy) and
// drops them into their showcases; then the box shrinks away. Once opened, it never shows
// again ("PresentBox").
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

class ToyPipeline;

class PresentBox : public Behaviour {
public:
    std::vector<std::string> starterToys;  // one per kind that has toys: "machine-1-1"
    std::vector<Ref<ToyPipeline>> showcases;  // filled again once the toys are given
    Ref<Transform> lid;
    Ref<GameObject> sparkle;  // shown as the lid pops
    bool isOpened = false;

    static constexpr const char* kOpenClip = "present_open";
    static constexpr float kGoneAfter = 1.2f;

    static void Describe(Description<PresentBox>& d);

    void OnBoxClick();
    // Records the starter toys as won (the count grows only for a toy not owned yet).
    static void GiveToys(const std::vector<std::string>& toys);

    void Start() override;

private:
    Sequence Open();
    Tween wiggle_;
};
