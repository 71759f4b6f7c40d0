#pragma once
// The blue cloud of the letters machine: at each refill moment it drifts in over the
// cabinet's opening and spits the six balls the refill chooser planned, one on each "spit"
// of its animation, then turns away to the right and is gone 10 s after it was called.
// Tapping the cloud bounces it.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AddCapsule;
class MyPathMove;
class SkeletonAnimation;
struct SkeletonEvent;

class BlueCloud : public Behaviour {
public:
    Ref<GameObject> m_Cloud;  // the carrier: flown along the path, tapped; balls come out of it
    Ref<SkeletonAnimation> cloudAnim;
    Ref<MyPathMove> _PathMove;
    Ref<AddCapsule> _AddCapsule;
    float clickRadius = 1.5f;  // world units around the carrier that count as a tap on it
    std::vector<TemplateRef> batchTemplates;
    std::vector<int> batchKeys;
    int deliveredCount = 0;

    static constexpr int kBatchSize = 6;
    static constexpr float kSpitAfter = 1.5f;   // trigger to the spitting
    static constexpr float kHideAfter = 10;     // trigger to gone
    static constexpr float kTurnAfter = 0.5f;   // last ball to turning away
    static constexpr float kBallScale = 0.4f, kGrowTime = 0.5f;

    static void Describe(Description<BlueCloud>& d);

    // Bound to the round controller's addCapsuleEvent. A trigger during a visit starts it
    // over with a new batch, so no trigger brings more than six balls.
    void CloudAddCapsule();
    void ClickBounce();
    // The cloud's skeletal events: each "spit" is one ball, the first six of a visit only.
    void OnSkeletonEvent(const SkeletonEvent& e);
    // Called by name after the sixth ball.
    void TurnAway();

    void Start() override;
    void Update() override;

private:
    Sequence Visit();
    void Plan();
    void ListenToAnimation();
    void SpitBall(int index);
};
