/*
 * Keeps the liquid in a ball level and, on request, shakes the ball and bursts it.
 * RadiationBallDisapear starts the sound, smoke and shaking at once, while the Burst sequence
 * waits for the shaking to end before it hides the ball and turns the effector on for a short
 * time.
 */
#include "themes/RadiationBall.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

TOYCLAW_REGISTER(RadiationBall);

void RadiationBall::Describe(Description<RadiationBall>& d) {
    d.Field("m_Ball", &RadiationBall::m_Ball);
    d.Field("middleWater", &RadiationBall::middleWater);
    d.Field("smokeParticle", &RadiationBall::smokeParticle);
    d.Field("bombParticle", &RadiationBall::bombParticle);
    d.Field("effector", &RadiationBall::effector);
    d.Operation("RadiationBallDisapear", &RadiationBall::RadiationBallDisapear);
    d.Uses(AssetKind::Clip, "anm_radiation");
}

void RadiationBall::Start() {
    if (effector) effector->SetActive(false);  // only the burst switches it on
    KeepLevel();
}

// Repeated each frame, because the liquid would otherwise turn with the rolling ball.
void RadiationBall::LateUpdate() { KeepLevel(); }

void RadiationBall::KeepLevel() {
    if (middleWater) middleWater->SetRotation(Quat::Identity());
}

void RadiationBall::RadiationBallDisapear() {
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_radiation", false, 1, 1);
    if (smokeParticle) smokeParticle->Play();
    Tween::ShakeRotation(transform(), kShakeTime, 45, 30, 90, true);
    // A second call starts the countdown afresh instead of running two bursts side by side.
    StopSequence("Burst");
    StartSequence("Burst", Burst());
}

Sequence RadiationBall::Burst() {
    co_await Seconds(kShakeTime);
    if (bombParticle) {
        bombParticle->Play();
        // Detached with its world position kept, so the blast neither disappears with the ball nor
        // moves with it. On its own it needs its own removal, set for kBombLife later.
        bombParticle->transform().SetParent(nullptr, true);
        runtime().world().Destroy(&bombParticle->gameObject(), kBombLife);
    }
    if (m_Ball) m_Ball->SetActive(false);
    if (effector) {
        // The push goes where the blast says, however the ball lies.
        effector->transform().SetRotation(Quat::Identity());
        // Switched on after it is turned upright, so it does not push in the ball's direction even
        // for a moment.
        effector->SetActive(true);
    }
    co_await Seconds(kBlastTime);
    if (effector) effector->SetActive(false);
}
