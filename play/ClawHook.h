#pragma once
// The claw of a machine: swings at rest, is pushed sideways while the joystick steers it, drops
// on the button, judges at the first contact which ball (if any) it holds, and at the top of
// the rise hands that ball's outcome to the round controller. The themed claw on the same
// object plays the looks, may hold the claw while it drops into view (HoldStart), and starts
// the rise (StartHookUp) once per drop. Only the claw hook writes its states; the controls and
// the themed claw go through the operations below.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "play/ClawHookState.h"

class ClawHook : public Behaviour {
public:
    ClawHookState clawHookState = ClawHookState::Normal;
    CatchState catchState = CatchState::Normal;
    Ref<Transform> claw;
    Ref<Rigidbody2D> clawBody;
    float moveForce = 4;
    float downSpeed = 4;
    float startPosY = 6.5f;
    float endPosY = -0.7f;
    bool canMove = false;
    Ref<GameObject> detectTrigger;
    Ref<GameObject> catchTrigger;
    Vec2 maxDistance{0.8f, 0.4f};
    std::vector<Ref<Transform>> ballList;
    Ref<Transform> capsuleBallTran;
    Event clawIdle, clawDownword, clawCatchBall, clawUpword;
    SequenceHandle swingRoutine;
    Tween clawTween;
    float riseDuration = 0;  // physics steps of the descent, then the rise's seconds
    // Where the joystick steers (Normal, LeftMove or RightMove), kept while the claw cannot
    // follow so that it steers the moment the start hold ends.
    ClawHookState steering = ClawHookState::Normal;
    bool startHeld = false;  // held by the themed claw at scene start

    static void Describe(Description<ClawHook>& d);

    void Start() override;
    void FixedUpdate() override;

    // The joystick's steering: followed at once unless the claw drops or is held.
    void SteerLeft() { Steer(ClawHookState::LeftMove); }
    void SteerRight() { Steer(ClawHookState::RightMove); }
    void StopSteering() { Steer(ClawHookState::Normal); }
    // The themed claw's start lock: neither steering nor the drop button move the claw
    // between the two. A claw already dropping is not held.
    void HoldStart();
    void ReleaseStart();

    void StartHookDown();
    // Starts HookUp on this claw hook, as the themed claw does once per drop.
    void StartHookUp();
    Sequence HookDown();
    Sequence HookUp();
    Sequence ClawSwing();
    void StopClawSwing();
    void RegisterTriggers();
    void OnDetectTriggerEnter(GameObject& source, Collider2D& other);
    void OnCatchTriggerEnter(GameObject& source, Collider2D& other);
    void OnCatchTriggerExit(GameObject& source, Collider2D& other);
    void PlayDownSound();
    void PlayUpSound();
    void StopClawSounds();

private:
    bool Undecided() const { return clawHookState == ClawHookState::Clawing && catchState == CatchState::Normal; }
    void Steer(ClawHookState direction);
    void DecideEmpty();
    void HandOver();
};
