#pragma once
// A prop ball holding a little hot pimento: it winks now and then, and when a claw catches
// the ball it sizzles.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SkeletonAnimation;

class PimentoBall : public Behaviour {
public:
    Ref<SkeletonAnimation> pimentoAnim;

    static void Describe(Description<PimentoBall>& d);

    // Bound to the ball's propEvent.
    void PimentoBallAppear();
    // Called by name every few seconds: the pimento winks.
    void IdleGesture();

    void Start() override;
};
