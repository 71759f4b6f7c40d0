#pragma once
// A black hole that opens over the machine, swallows every loose coin lying in it, and counts
// each swallowed coin as a catch (enough of them bring the next refill at once).
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SkeletonAnimation;
class ThemeShop;

class BlackHole : public Behaviour {
public:
    Ref<SkeletonAnimation> holeAnim;
    Ref<Transform> ballParent;  // the machine's ball container
    Ref<ThemeShop> _themeShop;

    static constexpr float kHoleY = 4;
    static constexpr float kCoinInterval = 0.1f;
    static constexpr float kSuckTime = 1;
    // Past this catch count the swallowed coins bring a refill (the 12th catch's).
    static constexpr int kRefillCount = 11;

    static void Describe(Description<BlackHole>& d);

    // Bound to the round controller's suctionGoldEvent.
    void StartSuctionGold();

    // Where the hole opens and which skin it shows, by the shop's theme number.
    static float HoleX(int themeNumber);
    static std::string HoleSkin(int themeNumber);

private:
    Sequence SuctionGold();
    Sequence SuckCoin(Ref<GameObject> coin);
};
