/*
 * Runs one hail shower as a timed sequence that ends by switching on the ice block. Balls that
 * enter the block's trigger are frozen and listed, and the first of them also opens the block to
 * taps. ClickIce counts the taps, and the third hands over to Crack, which frees the listed balls
 * and has the whole object destroyed. clickCount and canClick carry the state between these
 * callbacks.
 */
#include "themes/HailFreeze.h"

#include <string>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/ui/UIEventListener.h"
#include "play/CapsuleBall.h"
#include "play/Collider2DEvent.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(HailFreeze);

namespace {
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
const char* const kClickClips[] = {"click_ice01", "click_ice02", "click_ice03"};
}  // namespace

void HailFreeze::Describe(Description<HailFreeze>& d) {
    d.Field("hailAnim", &HailFreeze::hailAnim);
    d.Field("hailParticle", &HailFreeze::hailParticle);
    d.Field("iceTrigger", &HailFreeze::iceTrigger);
    d.Field("effectTrigger", &HailFreeze::effectTrigger);
    d.Field("frozenBalls", &HailFreeze::frozenBalls);
    d.Field("clickCount", &HailFreeze::clickCount);
    d.Field("canClick", &HailFreeze::canClick);
    d.Operation("Hailing", &HailFreeze::Hailing);
    d.Operation("ClickIce", &HailFreeze::ClickIce);
    // ClickIce reaches AllowClick through Invoke by this name, so the two strings must stay the
    // same.
    d.Operation("AllowClick", &HailFreeze::AllowClick);
    d.Uses(AssetKind::Clip, "anm_icerain");
    for (auto* clip : kClickClips) d.Uses(AssetKind::Clip, clip);
    for (auto* animation : {"1-freeze", "2-crack1", "2-crack2", "2-crack3"}) d.Uses(AssetKind::Animation, animation);
}

void HailFreeze::Start() {
    if (!iceTrigger) {
        App::LogWarning("HailFreeze " + transform().Path() + " has no iceTrigger: the hail freezes nothing");
        return;
    }
    Ref<HailFreeze> self(this);
    // The callback holds a Ref and tests it, so an event that arrives after this component is gone
    // does nothing.
    Collider2DEvent::Get(*iceTrigger)->Event_TriggerEnter2D.Add([self](GameObject&, Collider2D& other) {
        if (self) self->OnIceTriggerEnter(other);
    });
    UIEventListener::Get(*iceTrigger).onClick = [self](GameObject&) {
        if (self) self->ClickIce();
    };
}

void HailFreeze::Hailing() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    if (IsSequenceRunning("Hailing")) return;  // one shower at a time
    StartSequence("Hailing", HailSequence());
}

// Counted from the call, the hailstones start at 3 s, the sound at 4.9 s and the ice at 6 s,
// because the last wait is 3 - 1.9 = 1.1 s.
Sequence HailFreeze::HailSequence() {
    co_await Seconds(kHailAfter);
    if (hailParticle) hailParticle->Play();
    co_await Seconds(kIceRainAfter);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_icerain", false, ThemeVolume(), 1);
    co_await Seconds(kFreezeAfter - kIceRainAfter);
    if (hailAnim) hailAnim->SetAnimation(0, "1-freeze", false);
    if (iceTrigger) iceTrigger->SetActive(true);
}

void HailFreeze::OnIceTriggerEnter(Collider2D& other) {
    GameObject& object = other.gameObject();
    if (!object.CompareTag(CapsuleBall::kCatchableTag)) return;
    auto* ball = object.GetComponent<CapsuleBall>();
    // A ball that is already frozen is passed over, so it is not listed twice.
    if (!ball || ball->isFrozen) return;
    ball->Freeze();
    if (ball->iceAnim) ball->ShowIce();
    frozenBalls.emplace_back(ball);
    // Closed over its balls, the block is solid: nothing else gets in, the claw stops on it.
    if (iceTrigger)
        if (auto* block = iceTrigger->GetComponent<Collider2D>()) block->SetTrigger(false);
    canClick = true;
}

void HailFreeze::ClickIce() {
    if (!GameManage::PlayEnabled() || !canClick) return;
    // c is the count before this tap and picks the clip, while clickCount already includes the tap
    // and picks the animation: the first tap plays click_ice01 and "2-crack1".
    int c = clickCount++;
    if (c < kTapsToCrack)
        if (MgrAudio* audio = App::Audio()) audio->PlaySound(kClickClips[c], false, 1, 1);
    // Taps are shut off before the branch. After the third tap no AllowClick is scheduled, so
    // Crack is not started again by a fourth.
    canClick = false;
    if (clickCount >= kTapsToCrack) {
        Crack();
        return;
    }
    if (hailAnim) hailAnim->SetAnimation(0, "2-crack" + std::to_string(clickCount), false);
    Invoke("AllowClick", kTapInterval);
}

void HailFreeze::AllowClick() { canClick = true; }

void HailFreeze::Crack() {
    if (iceTrigger) iceTrigger->SetActive(false);
    if (hailAnim) hailAnim->SetAnimation(0, "2-crack3", false);
    if (effectTrigger) effectTrigger->SetActive(true);
    for (auto& ref : frozenBalls) {
        CapsuleBall* ball = ref.get();
        if (!ball) continue;  // caught or removed meanwhile
        ball->Unfreeze();
        ball->HideIce();
    }
    frozenBalls.clear();
    // The burst lasts 0.2 s, while the object itself stays for 1 s and leaves the last crack
    // animation time to show.
    if (effectTrigger) runtime().world().Destroy(effectTrigger.get(), kEffectLife);
    runtime().world().Destroy(&gameObject(), kHailLife);
}
