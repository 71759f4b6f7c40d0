/*
 * Plays a single timed pass of the fish: Start hides it and launches SwimBy, which shows it, sets
 * it moving with sound and ink, and finally has the whole object destroyed.
 */
#include "themes/Inkfish.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/GameManage.h"
#include "themes/MyPathMove.h"

TOYCLAW_REGISTER(Inkfish);

void Inkfish::Describe(Description<Inkfish>& d) {
    d.Field("fish", &Inkfish::fish);
    d.Field("inkfishAnim", &Inkfish::inkfishAnim);
    d.Field("inkParticle", &Inkfish::inkParticle);
    d.Field("_myPathMove", &Inkfish::_myPathMove);
    d.Uses(AssetKind::Clip, "anm_inkfish");
    d.Uses(AssetKind::Animation, "swim-wink");
}

void Inkfish::Start() {
    if (inkfishAnim) inkfishAnim->gameObject().SetActive(false);
    else App::LogWarning("Inkfish " + transform().Path() + " has no inkfishAnim");
    StartSequence("SwimBy", SwimBy());
}

// Counted from Start, the fish appears at 20 s, the ink stops at 24 s and the object goes at 32 s.
// A missing animation, particle or path skips its own step and the rest still runs.
Sequence Inkfish::SwimBy() {
    co_await Seconds(kComesAfter);
    if (inkfishAnim) {
        inkfishAnim->gameObject().SetActive(true);
        inkfishAnim->SetAnimation(0, "swim-wink", true);
    }
    // The volume is chosen once, as the sound starts: 0.3 while play is not enabled.
    float volume = GameManage::PlayEnabled() ? 1.f : 0.3f;
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_inkfish", false, volume, 1);
    if (inkParticle) inkParticle->Play();
    if (_myPathMove && fish) _myPathMove->MoveAlongPath(fish.get());
    else App::LogWarning("Inkfish " + transform().Path() + " has no _myPathMove or fish: it stays put");
    co_await Seconds(kInkFor);
    if (inkParticle) inkParticle->Stop();
    runtime().world().Destroy(&gameObject(), kGoneAfter);
}
