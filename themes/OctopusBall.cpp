/*
 * Makes the octopus in a ball wink at a steady pace and, when the ball is caught, squirt ink.
 * OctopusInkJet ends the winking and sets off the jet animation, the timed sounds, the particles
 * and every linked OctopusJet, which then run on by themselves.
 */
#include "themes/OctopusBall.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "themes/OctopusJet.h"

TOYCLAW_REGISTER(OctopusBall);

void OctopusBall::Describe(Description<OctopusBall>& d) {
    d.Field("octopusAnim", &OctopusBall::octopusAnim);
    d.Field("jetParticle", &OctopusBall::jetParticle);
    d.Field("octopusJets", &OctopusBall::octopusJets);
    d.Operation("OctopusInkJet", &OctopusBall::OctopusInkJet);
    d.Operation("IdleGesture", &OctopusBall::IdleGesture);
    d.Operation("PlayInkAudio", &OctopusBall::PlayInkAudio);
    d.Uses(AssetKind::Clip, "anm_inkfishball");
    for (auto* animation : {"idle", "idle-wink", "jet"}) d.Uses(AssetKind::Animation, animation);
}

void OctopusBall::Start() {
    // Each ball keeps its own pace, drawn once: every 3, 4 or 5 s.
    int every = runtime().random().Range(3, 6);
    InvokeRepeating("IdleGesture", 0, static_cast<float>(every));
}

void OctopusBall::IdleGesture() {
    if (!octopusAnim) return;
    octopusAnim->SetAnimation(0, "idle-wink", false);
    // Queued behind the wink, so the octopus falls back into its idle loop when the wink is over.
    octopusAnim->AddAnimation(0, "idle", true, 0);
}

void OctopusBall::OctopusInkJet() {
    // A wink falling due now would replace the jet on the same track. Nothing here starts the
    // winking again.
    CancelInvoke("IdleGesture");
    if (octopusAnim) {
        octopusAnim->SetAnimation(0, "jet", false);
        octopusAnim->AddAnimation(0, "idle", true, 0);
    }
    // Three separate timers, so the sounds come at 0.3, 0.5 and 0.7 s without holding up the rest.
    for (float at : kInkSounds) Invoke("PlayInkAudio", at);
    if (jetParticle) jetParticle->Play();
    for (auto& jet : octopusJets)
        if (jet) jet->Jet();
}

void OctopusBall::PlayInkAudio() {
    if (MgrAudio* audio = App::Audio()) audio->PlayOneShot("anm_inkfishball", 1, 1);
}
