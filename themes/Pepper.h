#pragma once
// The pepper pot of the sweets machine: after the sixth catch it hops in over the dishes,
// sways, sneezes twice (a cloud of pepper each time), tilting left and right, and leaves.
// Tapping it bounces it.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MyPathMove;
class ParticleSystem;
class SkeletonAnimation;
class TrackEntry;
class WidgetTweener;
struct SkeletonEvent;

class Pepper : public Behaviour {
public:
    Ref<GameObject> m_Pepper;  // the clickable body, tilted and moved
    Ref<SkeletonAnimation> pepperAnim;
    Ref<WidgetTweener> pepperTween;
    Ref<MyPathMove> _PathMove;
    Ref<ParticleSystem> pepperParticle;  // the sneeze's cloud
    float clickRadius = 1.2f;

    static constexpr float kTilt = 20;        // degrees
    static constexpr float kTiltDelay = 3;
    static constexpr float kTiltTime = 1.5f;  // each way
    static constexpr float kStep = 6;
    static constexpr float kSoundAfter = 2.15f;
    static constexpr float kGoneAfter = 9;

    static void Describe(Description<Pepper>& d);

    // Bound to the round controller's stirPoolEvent.
    void PepperComeIn();
    void ClickBounce();

    void Start() override;
    void Update() override;

private:
    Sequence ComeIn();
    Sequence PlaySeasoning();
    void Tilt(float degrees);
    void Sneeze();
    void OnSkeletonEvent(TrackEntry& entry, const SkeletonEvent& e);
};
