#pragma once
// The candy ghost of the sweets machine: at each refill moment it floats in, takes the six
// planned balls out of its sack one by one and throws them into the machine, then floats
// off. Its visit is spooky: every sound of the scene drops to a whisper for 13 s. Tapping the
// ghost bounces it.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AddCapsule;
class MyPathMove;
class SkeletonAnimation;
class TrackEntry;
struct SkeletonEvent;

class Ghost : public Behaviour {
public:
    Ref<GameObject> m_Ghost;  // the carrier: moved along the path, tapped
    Ref<SkeletonAnimation> ghostAnim;
    Ref<MyPathMove> _PathMove;
    Ref<AddCapsule> _AddCapsule;
    Ref<Transform> clonePoint;  // the ghost's hand: a taken ball waits here until thrown
    float clickRadius = 1.4f;   // world units around the carrier that count as a tap on it
    std::vector<TemplateRef> batchTemplates;
    std::vector<int> batchKeys;
    int deliveredCount = 0;  // balls thrown in this visit

    static constexpr int kBatchSize = 6;
    static constexpr float kHushVolume = 0.2f;
    static constexpr float kHushTime = 13;
    static constexpr float kThrowsAfter = 1.5f;
    static constexpr float kHideAfter = 15;
    static constexpr float kRestAfter = 1.2f;  // the sixth throw to "idle"
    static constexpr int kHeldOrder = 45, kThrownOrder = 50;
    static constexpr float kHeldScale = 0.3f;

    static void Describe(Description<Ghost>& d);

    // Bound to the round controller's addCapsuleEvent. A trigger during a visit starts the
    // visit over with a new batch.
    void GhostAddCapsule();
    void ClickBounce();

    void Start() override;
    void Update() override;

private:
    Sequence Visit();
    void Hush();
    Sequence RestAfterLastThrow();
    void Plan();
    void OnSkeletonEvent(TrackEntry& entry, const SkeletonEvent& e);
    void TakeBall();
    void ThrowBall();
    static void SetAllSoundVolumes(float volume);

    int takenCount_ = 0;
    Ref<GameObject> held_;  // the ball taken and not yet thrown
};
