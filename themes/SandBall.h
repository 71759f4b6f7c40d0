#pragma once
// A prop ball made of packed sand: when a claw catches it, it crumbles away in a puff of
// sand and lets the claw close on nothing.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ParticleSystem;
class SpriteRenderer;

class SandBall : public Behaviour {
public:
    Ref<SpriteRenderer> sandSprite;
    Ref<ParticleSystem> sandParticle;

    static constexpr float kFadeTime = 0.1f, kSandLife = 7;

    static void Describe(Description<SandBall>& d);

    // Bound to the ball's propEvent.
    void BallComeApart();
};
