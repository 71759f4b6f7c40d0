#pragma once
// One fish of a school: told where its leader heads and for how long, it picks its own spot
// near that target, hesitates a moment and swims there in the same time, facing the way it
// swims. Its art faces left; a fish heading right is mirrored.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class FollowFish : public Behaviour {
public:
    Vec2 moveRange{-1.2f, 0.9f};  // its spot: the leader's target give or take this much
    float baseScale = 1;          // its start X scale, kept at start

    static constexpr float kMinHesitate = 0.1f, kMaxHesitate = 0.6f;

    static void Describe(Description<FollowFish>& d);

    // The leader's next target (its parent's space) and the time it takes to get there.
    void Follow(Vec3 leaderTarget, float duration);
    // Local scale facing `target` from `from`: mirrored when heading right.
    static Vec3 FacingScale(Vec3 from, Vec3 target, float base);

    void Awake() override;

private:
    Sequence SwimTo(Vec3 target, float duration);
};
