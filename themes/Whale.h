#pragma once
// The whale of the sea machine: after the sixth catch it swims once across the back of the
// tank, singing. It winks every few seconds from the start, so it is in the middle of a
// friendly gesture whenever it shows.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class MyPathMove;
class SkeletonAnimation;

class Whale : public Behaviour {
public:
    Ref<Transform> whaleTra;  // what swims the path
    Ref<SkeletonAnimation> whaleAnim;
    Ref<MyPathMove> pathMove;

    static constexpr float kFirstWink = 5, kWinkEvery = 3.9f;
    static constexpr float kSwimAfter = 5;  // from the trigger
    static constexpr float kShownFor = 3.5f;

    static void Describe(Description<Whale>& d);

    // Bound to the round controller's stirPoolEvent.
    void WhaleMove();
    // Called by name every 3.9 s: a wink, then back to swimming.
    void WhaleIdle();

    void Start() override;

private:
    Sequence Swim();
};
