#pragma once
// A prop ball holding a little storm cloud: the cloud winks now and then, and when a claw
// catches the ball it rumbles, bursts and rains its sparks.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ParticleSystem;
class SkeletonAnimation;

class ThunderBall : public Behaviour {
public:
    Ref<SkeletonAnimation> cloudAnim;
    Ref<ParticleSystem> cloudParticle;

    static constexpr float kBurstDelay = 1;

    static void Describe(Description<ThunderBall>& d);

    // Bound to the ball's propEvent.
    void CloudThunderShow();
    // Called by name every few seconds: the cloud winks.
    void IdleGesture();

    void Start() override;

private:
    Sequence ThunderShow();
};
