#pragma once
// The smoking mushroom of the sweets machine: after the ninth catch it grows up at its
// theme's place, puffs three clouds of smoke and shrinks away again.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class ParticleSystem;
class SkeletonAnimation;
class ThemeShop;
class TrackEntry;
struct SkeletonEvent;

class Mushroom : public Behaviour {
public:
    Ref<SkeletonAnimation> mushroomAnim;
    float delay = 0;  // before it grows
    Ref<ParticleSystem> smokeParticle;
    Ref<ThemeShop> _themeShop;
    std::vector<Vec2> mushroomPosition;  // world position, one per theme

    static constexpr int kPuffs = 3;
    static constexpr float kGrowTime = 1;

    static void Describe(Description<Mushroom>& d);

    // Bound to a round controller's event.
    void MushroomShow();

    int puffs() const { return puffs_; }

    void Start() override;

private:
    Sequence Show();
    void OnSkeletonEvent(TrackEntry& entry, const SkeletonEvent& e);
    void Puff();

    int puffs_ = 0;
};
