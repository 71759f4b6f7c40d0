/*
 * Makes a ball catchable once it has come to rest and gives its knocks a sound. Start runs a
 * sequence that waits, watches the vertical speed and then sets the tag. Meanwhile FixedUpdate
 * notes the ball's speed for OnCollisionEnter2D, which plays a clip from the set chosen by the hit
 * type. Freezing and the ice casing are separate switches: neither sets the other.
 */
#include "play/CapsuleBall.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/skeletal/SkeletonAnimation.h"

TOYCLAW_REGISTER(CapsuleBall);

namespace {
const std::vector<std::string>& HitClips(HitType type) {
    static const std::vector<std::string> normal{"item_crash01", "item_crash02", "item_crash03", "item_crash04"};
    static const std::vector<std::string> water{"item_crash_water01", "item_crash_water02", "item_crash_water03",
                                                "item_crash_water04"};
    return type == HitType::UnderWater ? water : normal;
}
}  // namespace

void CapsuleBall::Describe(Description<CapsuleBall>& d) {
    d.Field("m_hitType", &CapsuleBall::m_hitType);
    d.Field("capsuleKind", &CapsuleBall::capsuleKind);
    d.Event("propEvent", &CapsuleBall::propEvent);
    d.Field("lastHitTime", &CapsuleBall::lastHitTime);
    d.Field("iceAnim", &CapsuleBall::iceAnim);
    d.Field("isFrozen", &CapsuleBall::isFrozen);
    d.Operation("RaiseProp", &CapsuleBall::RaiseProp);
    d.Operation("ShowIce", &CapsuleBall::ShowIce);
    d.Operation("HideIce", &CapsuleBall::HideIce);
    d.Operation("Freeze", &CapsuleBall::Freeze);
    d.Operation("Unfreeze", &CapsuleBall::Unfreeze);
    // Both sets are declared whatever m_hitType holds, because the machine's fill can switch a
    // ball to the underwater set after making it.
    for (HitType t : {HitType::Normal, HitType::UnderWater})
        for (const std::string& clip : HitClips(t)) d.Uses(AssetKind::Clip, clip.c_str());
}

void CapsuleBall::RaiseProp() { propEvent.Invoke(); }

void CapsuleBall::ShowIce() {
    if (!iceAnim) {
        App::LogWarning("CapsuleBall " + gameObject().name() + " has no ice casing");
        return;
    }
    iceAnim->gameObject().SetActive(true);
}

void CapsuleBall::HideIce() {
    if (iceAnim) iceAnim->gameObject().SetActive(false);
}

void CapsuleBall::Freeze() {
    isFrozen = true;
    if (auto* body = Body()) body->SetSimulated(false);
}

void CapsuleBall::Unfreeze() {
    isFrozen = false;
    if (auto* body = Body()) body->SetSimulated(true);
}

Rigidbody2D* CapsuleBall::Body() { return GetComponent<Rigidbody2D>(); }

void CapsuleBall::Start() { StartSequence(Settle()); }

Sequence CapsuleBall::Settle() {
    Ref<Rigidbody2D> body(Body());
    if (!body) App::LogWarning("CapsuleBall " + gameObject().name() + " has no rigid body");
    // A ball just made has hardly any vertical speed yet, so without this wait it could pass for
    // settled before its fall.
    co_await Seconds(1);
    // Each step tests the vertical speed sampled a step before: the tag follows one step
    // after the ball is found at rest.
    float vy = INFINITY;
    // The infinite start value forces at least one sample. Without a body that sample is 0, and
    // the tag follows after one step.
    while (std::fabs(vy) > 1) {
        vy = body ? body->velocity().y : 0.f;
        co_await NextPhysicsStep();
    }
    gameObject().SetTag(kCatchableTag);
}

void CapsuleBall::FixedUpdate() {
    if (auto* body = Body()) stepStartSpeed_ = body->velocity().Length();
}

void CapsuleBall::OnCollisionEnter2D(Collision2D& collision) {
    float now = static_cast<float>(Time::time());
    // Only a played sound sets lastHitTime, so soft touches do not use up the interval. After a
    // sound at 10.0, a knock at 10.4 is silent and one at 10.6 can sound.
    if (now - lastHitTime <= kHitInterval) return;
    Rigidbody2D* body = Body();
    if (!body) return;
    // The solver may already have stopped the ball (a landing) or just set it moving (a
    // knock from another ball): either speed makes the sound.
    float speed = std::max(body->velocity().Length(), stepStartSpeed_);
    // A ball that lands at speed 3 and is stopped by the solver has velocity 0 but a noted speed
    // of 3, so it still sounds.
    if (speed <= kHitSpeed) return;
    App::Audio()->PlayRandom(HitClips(m_hitType), false);
    lastHitTime = now;
}
