#pragma once
// The ink fish of the sea machine: 20 s into a visit it swims once across the tank, winking
// and trailing a cloud of ink, and is gone for the rest of the visit.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MyPathMove;
class ParticleSystem;
class SkeletonAnimation;

class Inkfish : public Behaviour {
public:
    Ref<Transform> fish;  // what swims the path
    Ref<SkeletonAnimation> inkfishAnim;
    Ref<ParticleSystem> inkParticle;
    Ref<MyPathMove> _myPathMove;

    static constexpr float kComesAfter = 20;  // from the start of the scene (of its theme)
    static constexpr float kInkFor = 4;
    static constexpr float kGoneAfter = 8;    // from the end of the ink

    static void Describe(Description<Inkfish>& d);
    void Start() override;

private:
    Sequence SwimBy();
};
