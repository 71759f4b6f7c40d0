#pragma once
// The hail of the letters machine: a shower of hailstones, then a block of ice that freezes
// the balls it closes over. Frozen balls show their ice casing and cannot be caught; a
// claw that touches the block catches nothing. Three taps on the block, each at least 0.3 s
// after the one before, crack it and set the balls free.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class CapsuleBall;
class Collider2D;
class ParticleSystem;
class SkeletonAnimation;

class HailFreeze : public Behaviour {
public:
    Ref<SkeletonAnimation> hailAnim;  // the ice block: forms on "1-freeze", cracks on "2-crack1".."2-crack3"
    Ref<ParticleSystem> hailParticle;
    Ref<GameObject> iceTrigger;       // named "IceTrigger": freezes on entry, then tapped to crack
    Ref<GameObject> effectTrigger;    // the burst that nudges the freed balls
    std::vector<Ref<CapsuleBall>> frozenBalls;
    int clickCount = 0;
    bool canClick = false;

    static constexpr float kHailAfter = 3, kIceRainAfter = 1.9f, kFreezeAfter = 3;
    static constexpr int kTapsToCrack = 3;
    static constexpr float kTapInterval = 0.3f;
    static constexpr float kEffectLife = 0.2f, kHailLife = 1;

    static void Describe(Description<HailFreeze>& d);

    // Bound to a round controller's event: the hail falls and the ice forms.
    void Hailing();
    // A tap on the ice block (only while play is allowed and the block takes taps).
    void ClickIce();
    // Called by name 0.3 s after a tap that did not crack the ice.
    void AllowClick();

    void Start() override;

private:
    Sequence HailSequence();
    void OnIceTriggerEnter(Collider2D& other);
    void Crack();
};
