#pragma once
// A prop ball holding a little octopus: it winks now and then, and when a claw catches the
// ball it squirts ink three times and its ink blots fly out over the glass.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class OctopusJet;
class ParticleSystem;
class SkeletonAnimation;

class OctopusBall : public Behaviour {
public:
    Ref<SkeletonAnimation> octopusAnim;
    Ref<ParticleSystem> jetParticle;
    std::vector<Ref<OctopusJet>> octopusJets;

    static constexpr float kInkSounds[] = {0.3f, 0.5f, 0.7f};  // after the catch

    static void Describe(Description<OctopusBall>& d);

    // Bound to the ball's propEvent.
    void OctopusInkJet();
    // Called by name every few seconds: the octopus winks.
    void IdleGesture();
    void PlayInkAudio();

    void Start() override;
};
