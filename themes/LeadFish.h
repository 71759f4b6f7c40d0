#pragma once
// The leader of a school of fish: it wanders round its home spot for the whole visit, one
// unhurried move after the other, facing the way it swims, and tells its followers each
// target so the school keeps together.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class FollowFish;

class LeadFish : public Behaviour {
public:
    Vec2 moveRange{3, 3};       // targets lie within this of home, either way
    Vec2 speedRange{0.5f, 0.8f};  // units a second, drawn per move
    float minTime = 1;          // moves quicker than this are discarded
    std::vector<Ref<FollowFish>> _FollowFish;
    Vec3 home{};                // its start local position
    float baseScale = 1;        // its start X scale

    // Draws in one frame before waiting a frame: a range that allows no move never hangs.
    static constexpr int kDrawsPerFrame = 64;

    static void Describe(Description<LeadFish>& d);

    struct Move {
        Vec3 target;
        float duration;
    };
    // One draw from the current local position: a move, kept or not by minTime.
    Move DrawMove(Vec3 from);

    void Start() override;

private:
    Sequence Wander();
};
