/*
 * Plays the end of a caught magma ball in one call: sound, steam and ice effects start together
 * while two tweens shrink and shake the ball.
 */
#include "themes/MagmaBall.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

TOYCLAW_REGISTER(MagmaBall);

void MagmaBall::Describe(Description<MagmaBall>& d) {
    d.Field("vapourParticle", &MagmaBall::vapourParticle);
    d.Field("iceParticle", &MagmaBall::iceParticle);
    d.Operation("MagmaBallDisapear", &MagmaBall::MagmaBallDisapear);
    d.Uses(AssetKind::Clip, "anm_magma_ball");
}

void MagmaBall::MagmaBallDisapear() {
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_magma_ball", false, 1, 1);
    if (vapourParticle) {
        vapourParticle->Play();
        vapourParticle->transform().SetParent(nullptr, true);  // the steam stays where it rose
        // Once detached, the steam no longer goes away with the ball, so it gets its own removal
        // after 3 s.
        runtime().world().Destroy(&vapourParticle->gameObject(), kVapourLife);
    }
    if (iceParticle) iceParticle->Play();
    // Shrinking and shaking both last 1.5 s and end together. The ball is left at scale 0 and is
    // not destroyed here.
    Tween::ScaleTo(transform(), 0.f, kShrinkTime).SetEase(Ease::Linear);
    Tween::ShakeRotation(transform(), kShrinkTime, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
}
