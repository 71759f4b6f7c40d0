#pragma once
// One splash of ink from the octopus ball: it leaves the ball, shoots out to its spot and
// grows, blots there a few seconds and fades.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SkeletonAnimation;

class OctopusJet : public Behaviour {
public:
    Ref<SkeletonAnimation> jetAnim;
    Vec3 targetPosition{};  // where the blot lands, in the world

    static constexpr float kLeaveAfter = 0.5f;
    static constexpr float kShootTime = 0.2f, kGrowTime = 0.3f;
    static constexpr float kMinStay = 2.8f, kMaxStay = 4.2f;
    static constexpr float kFadeTime = 0.5f;

    static void Describe(Description<OctopusJet>& d);

    // Started by the octopus ball's ink jet.
    void Jet();

private:
    Sequence JetSequence();
};
