#pragma once
// The flying saucer of the first machine: at each refill moment it flies in over the
// cabinet's opening, drops the six balls the refill chooser planned, one every half second,
// and flies off to the right. Tapping the saucer bounces it.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AddCapsule;
class MyPathMove;
class SkeletonAnimation;
class TweenRotation;

class UFO : public Behaviour {
public:
    Ref<GameObject> m_UFO;  // the carrier: flown along the path, swayed, tapped
    Ref<SkeletonAnimation> uFOAnim;
    Ref<MyPathMove> _PathMove;
    Ref<AddCapsule> _AddCapsule;
    Ref<Transform> clonePoint;  // where new balls appear
    Ref<Transform> ballParent;  // empty: the scene root
    // The carrier's sway, restarted at each visit; empty: the carrier's own TweenRotation.
    Ref<TweenRotation> rotationTween;
    float clickRadius = 1.3f;  // world units around the carrier that count as a tap on it
    std::vector<TemplateRef> batchTemplates;
    std::vector<int> batchKeys;
    int deliveredCount = 0;

    static constexpr int kBatchSize = 6;
    static constexpr float kLeadIn = 2.3f;      // trigger to the first ball
    static constexpr float kBallInterval = 0.5f;
    static constexpr float kHideAfter = 3.f;    // after the sixth ball

    static void Describe(Description<UFO>& d);

    // Bound to the round controller's addCapsuleEvent. A trigger during a visit starts the
    // visit over with a new batch: the old batch's undelivered balls never come, so no
    // trigger brings more than six.
    void UFOAddCapsule();
    void ClickBounce();

    void Start() override;
    void Update() override;

private:
    Sequence Visit();
    void Plan();
    void RestartRotation();
    void DropBall(int index);
};
