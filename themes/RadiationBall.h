#pragma once
// A prop ball of the vehicle machine holding a glowing green drop: the drop's water stays
// level however the ball rolls, and when a claw catches the ball it fizzes, shakes and bursts,
// and the blast pushes the balls around it.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ParticleSystem;

class RadiationBall : public Behaviour {
public:
    Ref<GameObject> m_Ball;        // the ball's look, hidden by the burst
    Ref<Transform> middleWater;    // kept level (world rotation zero) every frame
    Ref<ParticleSystem> smokeParticle;
    Ref<ParticleSystem> bombParticle;
    Ref<GameObject> effector;      // the blast: an area effector over the neighbours, on for an instant

    static constexpr float kShakeTime = 1;
    static constexpr float kBlastTime = 0.1f;
    static constexpr float kBombLife = 3;

    static void Describe(Description<RadiationBall>& d);

    // Bound to the ball's propEvent.
    void RadiationBallDisapear();

    void Start() override;
    void LateUpdate() override;

private:
    Sequence Burst();
    void KeepLevel();
};
