/*
 * Sends a whale past on request. WhaleMove restarts the Swim sequence, which waits, shows the
 * whale, sets it on its path with a sound and hides it again after kShownFor. Start hides it and
 * has WhaleIdle repeated by name, a repeat that Swim neither starts nor stops.
 */
#include "themes/Whale.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/GameManage.h"
#include "themes/MyPathMove.h"

TOYCLAW_REGISTER(Whale);

void Whale::Describe(Description<Whale>& d) {
    d.Field("whaleTra", &Whale::whaleTra);
    d.Field("whaleAnim", &Whale::whaleAnim);
    d.Field("pathMove", &Whale::pathMove);
    d.Operation("WhaleMove", &Whale::WhaleMove);
    d.Operation("WhaleIdle", &Whale::WhaleIdle);
    d.Uses(AssetKind::Clip, "anm_shark");
    d.Uses(AssetKind::Animation, "swim");
    d.Uses(AssetKind::Animation, "swim-wink");
}

void Whale::Start() {
    if (whaleAnim) whaleAnim->gameObject().SetActive(false);
    else App::LogWarning("Whale " + transform().Path() + " has no whaleAnim");
    InvokeRepeating("WhaleIdle", kFirstWink, kWinkEvery);
}

void Whale::WhaleIdle() {
    if (!whaleAnim) return;
    whaleAnim->SetAnimation(0, "swim-wink", false);
    whaleAnim->AddAnimation(0, "swim", true, 0);
}

void Whale::WhaleMove() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    // A call during a visit cuts off its hiding step, so a whale already shown stays visible
    // through the new wait until the new Swim hides it.
    StopSequence("Swim");
    StartSequence("Swim", Swim());
}

Sequence Whale::Swim() {
    co_await Seconds(kSwimAfter);
    if (whaleAnim) whaleAnim->gameObject().SetActive(true);
    if (pathMove && whaleTra) pathMove->MoveAlongPath(whaleTra.get());
    else App::LogWarning("Whale " + transform().Path() + " has no pathMove or whaleTra: the whale stays put");
    // Read after the wait, so the volume follows the play state at the moment the whale appears.
    float volume = GameManage::PlayEnabled() ? 1.f : 0.3f;
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_shark", false, volume, 1);
    co_await Seconds(kShownFor);
    if (whaleAnim) whaleAnim->gameObject().SetActive(false);
}
