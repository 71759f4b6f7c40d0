#pragma once
// Everything the claw can catch: a ball with a body, a collider and this behaviour. A ball
// may be caught only once it carries the tag "CapsuleBall", which it sets itself after it
// has settled; templates carry another tag.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "play/CapsuleKind.h"

class Rigidbody2D;
class SkeletonAnimation;

// Which set of knock sounds a ball makes.
enum class HitType { Normal, UnderWater };
TOYCLAW_ENUM_NAMES(HitType, "Normal", "UnderWater")

class CapsuleBall : public Behaviour {
public:
    HitType m_hitType = HitType::Normal;
    CapsuleKind capsuleKind = CapsuleKind::ToyBall;
    Event propEvent;
    float lastHitTime = 0;  // game time of the last knock sound
    Ref<SkeletonAnimation> iceAnim;
    bool isFrozen = false;

    static constexpr const char* kCatchableTag = "CapsuleBall";
    // Below this speed a touch is silent; knocks closer than kHitInterval share one sound.
    static constexpr float kHitSpeed = 0.5f;
    static constexpr float kHitInterval = 0.5f;

    static void Describe(Description<CapsuleBall>& d);

    void RaiseProp();
    void ShowIce();
    // The casing goes again when the ball thaws (the hail's ice cracked).
    void HideIce();
    void Freeze();
    void Unfreeze();

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(Collision2D& collision) override;

private:
    Sequence Settle();
    Rigidbody2D* Body();

    float stepStartSpeed_ = 0;  // the ball's speed when the current physics step began
};
