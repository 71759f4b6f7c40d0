/*
 * Replaces the pliers' catch with an icy one: ClawCatch looks up the ball under the hook and
 * starts either the carry in CatchingBall or the inherited CatchingNull. The carry itself starts
 * the rise, so both run on together, and caughtBall stays set until the carry ends.
 */
#include "themes/IcePlierClaw.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tween.h"
#include "play/CapsuleBall.h"
#include "play/ClawHook.h"

TOYCLAW_REGISTER(IcePlierClaw);

void IcePlierClaw::Describe(Description<IcePlierClaw>& d) {
    d.Base<PlierClaw>();
    d.Uses(AssetKind::Clip, "catch_frozen");
    d.Uses(AssetKind::Clip, "clap_alphabet_ice");
}

void IcePlierClaw::ClawCatch() {
    Play("catch-2up", false);
    ClawHook* hook = _clawHook.get();
    Transform* ball = hook ? hook->capsuleBallTran.get() : nullptr;
    // A missing hook, an empty hook and an object without a CapsuleBall all end up as null here
    // and count as an empty catch.
    CapsuleBall* capsule = ball ? ball->gameObject().GetComponent<CapsuleBall>() : nullptr;
    MgrAudio* audio = App::Audio();
    if (capsule) {
        caughtBall = capsule;
        StartSequence(CatchingBall(Ref<CapsuleBall>(capsule)));
        if (audio) audio->PlaySound("catch_frozen", false, 1, 1);
    } else {
        StartSequence(CatchingNull());
        if (audio) audio->PlaySound("catch_alphabet", false, 1, 1);
    }
}

// The ball is tested again after the waits, since it may be destroyed while the sequence sleeps;
// the claw rises even then. The casing and the rise come at 0.4 s, a prop goes off at 0.9 s and
// drops at 1.4 s.
Sequence IcePlierClaw::CatchingBall(Ref<CapsuleBall> ball) {
    if (ball) {
        // A static body is not moved by physics, so gravity does not pull against the carry.
        if (auto* body = ball->gameObject().GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Static);
        ball->transform().SetParent(&transform(), true);
    }
    co_await Seconds(kGripDelay);
    if (ball) Tween::LocalMoveTo(ball->transform(), holdPosition, kCarryTime).SetEase(Ease::InOutQuad);
    co_await Seconds(kCarryTime);
    // Frozen in the jaws: the rise starts halfway through the catch.
    if (ball) ball->ShowIce();
    StartRise();
    co_await Seconds(kPropDelay);
    if (ball && ball->capsuleKind == CapsuleKind::PropBall) {
        ball->RaiseProp();
        co_await Seconds(kDropBackDelay);
        if (ball) {
            if (auto* body = ball->gameObject().GetComponent<Rigidbody2D>())
                body->SetBodyType(RigidbodyType2D::Dynamic);
            ball->transform().SetParent(nullptr, true);
        }
    }
    caughtBall = nullptr;
}

// The ball stays the caught one while the claw rises: the carry clears it when it is done.
void IcePlierClaw::ClawUpward() { SetArmsActive(false); }

void IcePlierClaw::PlayClapAudio() {
    if (auto* audio = App::Audio()) audio->PlayOneShot("clap_alphabet_ice", 1, 1);
}
