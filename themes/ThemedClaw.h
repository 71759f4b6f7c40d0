#pragma once
// What every themed claw character shares: the claw hook whose four events drive it, its
// skeletal character, the held pose of a caught ball, and the caught ball itself. The claw
// hook never rises on its own after a catch: each member starts the rise (StartRise) exactly
// once per drop, at the end of its catch handling.
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class CapsuleBall;
class ClawHook;
class SkeletonAnimation;

class ThemedClaw : public Behaviour {
public:
    Ref<ClawHook> _clawHook;
    Ref<SkeletonAnimation> clawAnim;
    Vec3 holdPosition{0, -1.8f, 0};
    Ref<CapsuleBall> caughtBall;

    static void Describe(Description<ThemedClaw>& d);

    // Bound in the scene to the claw hook's clawIdle, clawDownword, clawCatchBall, clawUpword.
    virtual void ClawIdle() {}
    virtual void OtherClawIdle() {}
    virtual void ClawDownward() {}
    virtual void ClawCatch() {}
    virtual void ClawUpward() {}
    // What the bindings call: the phase, when this character is shown.
    void OnClawIdle();
    void OnClawDownward();
    void OnClawCatch();
    void OnClawUpward();
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Track 0 of the character; nothing when it has none.
    void Play(const std::string& animation, bool loop);
    // A gesture played once with "idle" queued behind it, looping.
    void Gesture(const std::string& animation);
    // "OtherClawIdle" by name every 4 s, the first time 4 s from now (armed once).
    void ArmIdleGestures();
    void CancelIdleGestures();
    void StartRise();
    // The start lock of members that drop into view: the claw hook takes neither steering nor
    // a drop until released, and a stick held meanwhile steers on release.
    void HoldClawHook();
    void ReleaseClawHook();
    void PlayRandomOneShot(const std::vector<std::string>& clips);

private:
    bool hidden_ = false;  // hidden once since it was first shown
};
