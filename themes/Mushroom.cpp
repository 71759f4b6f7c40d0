/*
 * Plays one visit of a mushroom that grows, puffs smoke and shrinks away. MushroomShow starts the
 * Show sequence, which places the mushroom, waits, grows it and loops the spit animation. From
 * there the animation drives: its spit events reach Puff through the handler set in Start, and the
 * counter puffs_ decides when the last puff ends the visit.
 */
#include "themes/Mushroom.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "themes/ThemeShop.h"

TOYCLAW_REGISTER(Mushroom);

void Mushroom::Describe(Description<Mushroom>& d) {
    d.Field("mushroomAnim", &Mushroom::mushroomAnim);
    d.Field("delay", &Mushroom::delay);
    d.Field("smokeParticle", &Mushroom::smokeParticle);
    d.Field("_themeShop", &Mushroom::_themeShop);
    d.Field("mushroomPosition", &Mushroom::mushroomPosition);
    d.Operation("MushroomShow", &Mushroom::MushroomShow);
    d.Uses(AssetKind::Clip, "anm_mushroom");
    d.Uses(AssetKind::Animation, "idle");
    d.Uses(AssetKind::Animation, "spit");
    d.Uses(AssetKind::SkeletonEvent, "spit");
}

void Mushroom::Start() {
    if (!mushroomAnim) {
        App::LogWarning("Mushroom " + transform().Path() + " has no mushroomAnim");
        return;
    }
    // The handler can be set only once the skeleton has a state. Without it no puff is counted,
    // and the looping spit would go on.
    if (mushroomAnim->Initialize() && mushroomAnim->state())
        mushroomAnim->state()->onEvent = [this](TrackEntry& entry, const SkeletonEvent& e) { OnSkeletonEvent(entry, e); };
}

void Mushroom::MushroomShow() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    StopSequence("Show");
    App::Log("MushroomShow");
    StartSequence("Show", Show());
}

Sequence Mushroom::Show() {
    // Each show puffs three times: a second show in the same visit counts from 0 again.
    puffs_ = 0;
    // With no shop linked the place of theme 0 is used. An index outside the list leaves the
    // mushroom where it stands.
    int theme = _themeShop ? _themeShop->themeNumber : 0;
    if (theme >= 0 && theme < static_cast<int>(mushroomPosition.size())) {
        Vec2 at = mushroomPosition[static_cast<size_t>(theme)];
        transform().SetPosition({at.x, at.y, transform().position().z});
    }
    co_await Seconds(delay);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_mushroom", false, 1, 1);
    if (mushroomAnim) mushroomAnim->SetAnimation(0, "idle", true);
    Tween::ScaleTo(transform(), 1.f, kGrowTime).SetEase(Ease::InOutBack);
    co_await Seconds(kGrowTime);
    // Looped, so that the spit event comes round again until Puff has counted kPuffs of them.
    if (mushroomAnim) mushroomAnim->SetAnimation(0, "spit", true);
}

void Mushroom::OnSkeletonEvent(TrackEntry&, const SkeletonEvent& e) {
    if (e.name == "spit") Puff();
}

void Mushroom::Puff() {
    // Further events after the last puff are ignored, so the shrinking is started once per show.
    if (puffs_ >= kPuffs) return;
    ++puffs_;
    if (smokeParticle) smokeParticle->Play();
    if (puffs_ < kPuffs) return;
    if (mushroomAnim) mushroomAnim->SetAnimation(0, "idle", true);
    Tween::ScaleTo(transform(), 0.f, kGrowTime).SetDelay(1).SetEase(Ease::InOutBack);
}
