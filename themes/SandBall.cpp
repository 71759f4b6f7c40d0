/*
 * Lets the ball crumble in one call: its sprite fades, its collider goes off, the clip plays and
 * the sand is cut loose to end on its own timer. Each part is tested separately, so a ball without
 * one of them still does the rest.
 */
#include "themes/SandBall.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

TOYCLAW_REGISTER(SandBall);

void SandBall::Describe(Description<SandBall>& d) {
    d.Field("sandSprite", &SandBall::sandSprite);
    d.Field("sandParticle", &SandBall::sandParticle);
    d.Operation("BallComeApart", &SandBall::BallComeApart);
    d.Uses(AssetKind::Clip, "anm_sandball");
}

void SandBall::BallComeApart() {
    if (sandSprite) Tween::FadeTo(*sandSprite, 0, kFadeTime);
    // The ball's own collider only: the sand's children keep theirs.
    if (auto* collider = gameObject().GetComponent<Collider2D>()) collider->SetEnabled(false);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_sandball", false, 1, 1);
    if (sandParticle) {
        sandParticle->Play();
        sandParticle->transform().SetParent(nullptr, true);  // the sand outlives the ball
        // Once detached, the sand no longer goes when the ball does, so this 7 second timer is
        // what removes it.
        runtime().world().Destroy(&sandParticle->gameObject(), kSandLife);
    }
}
