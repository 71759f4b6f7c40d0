#pragma once
// A prop ball of glowing magma: when a claw catches it, it hisses, steams, and shrinks to
// nothing while it shakes.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ParticleSystem;

class MagmaBall : public Behaviour {
public:
    Ref<ParticleSystem> vapourParticle;
    Ref<ParticleSystem> iceParticle;

    static constexpr float kVapourLife = 3, kShrinkTime = 1.5f;
    static constexpr float kShakeStrength = 45, kShakeRandomness = 90;
    static constexpr int kShakeVibrato = 30;

    static void Describe(Description<MagmaBall>& d);

    // Bound to the ball's propEvent.
    void MagmaBallDisapear();
};
