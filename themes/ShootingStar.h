#pragma once
// A shooting star that streaks into the machine with its trail and bursts into sparkles on the
// first ball it touches.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ParticleSystem;
class Rigidbody2D;
class TrailRenderer;
class WidgetTweener;

class ShootingStar : public Behaviour {
public:
    float delay = 0;
    Vec2 starVelocity;
    Ref<Rigidbody2D> starRigidBody;
    Ref<TrailRenderer> trailRend;
    Ref<ParticleSystem> starParticle;
    Ref<WidgetTweener> starTween;

    static constexpr int kTrailOrder = 59;
    static constexpr float kCrashDelay = 0.1f;
    static constexpr float kSparkleLife = 2;

    static void Describe(Description<ShootingStar>& d);

    // Bound to a round-controller event of the themed set.
    void StarStrike();

    void OnTriggerEnter2D(Collider2D& other) override;

private:
    Sequence Strike();
    Sequence Crash();
    bool crashed_ = false;
};
