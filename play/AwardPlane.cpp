/*
 * Runs the award display from opening to closing for two kinds of award. AwardSequence opens the
 * panel; a toy award then picks, records and creates a toy and waits for a press, while any other
 * type shows a coin bag, lets coins fly to the counter and closes by itself. Both end in
 * CloseAward, which sends the toy away, hides the panel and reports to GameManage. Between the
 * steps, isAwardShow says whether a press may close, currentToy holds the toy on show, lowered_
 * keeps the volumes to give back and shownToyNames prevents repeats.
 */
#include "play/AwardPlane.h"

#include <algorithm>

#include "behaviours/MyTween.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIBoxCollider.h"
#include "play/CapsuleToys.h"
#include "play/ClawHook.h"
#include "play/CoinRecord.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(AwardPlane);

namespace {

// The dim's alpha: a sprite's colour or a widget's alpha, whichever the object has.
ColorTarget* ColorOf(GameObject* object) {
    if (!object) return nullptr;
    // The first component that is a ColorTarget wins; the result is null when there is none.
    for (auto& c : object->components())
        if (auto* target = dynamic_cast<ColorTarget*>(c.get())) return target;
    return nullptr;
}

bool AnyPressThisFrame(const Input& input) {
    if (input.anyKeyDown()) return true;
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace

void AwardPlane::Describe(Description<AwardPlane>& d) {
    d.Field("backShadow", &AwardPlane::backShadow);
    d.Field("gaussianBlur", &AwardPlane::gaussianBlur);
    d.Field("starParticle", &AwardPlane::starParticle);
    d.Field("m_Plane", &AwardPlane::m_Plane);
    d.Field("closeBtn", &AwardPlane::closeBtn);
    d.Field("icons", &AwardPlane::icons);
    d.Field("stars", &AwardPlane::stars);
    d.Field("collectionBtn", &AwardPlane::collectionBtn);
    d.Field("canAddToList", &AwardPlane::canAddToList);
    d.Field("m_clawHook", &AwardPlane::m_clawHook);
    d.Field("isPlaneShow", &AwardPlane::isPlaneShow);
    d.Field("_coinRecord", &AwardPlane::_coinRecord);
    d.Field("currentToy", &AwardPlane::currentToy);
    d.Field("isAwardShow", &AwardPlane::isAwardShow);
    d.Field("toyKind", &AwardPlane::toyKind);
    d.Field("currentToyName", &AwardPlane::currentToyName);
    d.Field("coinBag", &AwardPlane::coinBag);
    d.Field("coinBagText", &AwardPlane::coinBagText);
    d.Field("coinObjects", &AwardPlane::coinObjects);
    d.Field("shownToyNames", &AwardPlane::shownToyNames);
    d.Operation("ShowAwardSequence", &AwardPlane::ShowAwardSequence);
    d.Operation("ShowStars", &AwardPlane::ShowStars);
    d.Operation("HideCoinBag", &AwardPlane::HideCoinBag);
    d.Operation("ShowPanel", &AwardPlane::ShowPanel);
    d.Operation("HidePanel", &AwardPlane::HidePanel);
    d.Operation("CloseAward", &AwardPlane::CloseAward);
    d.Uses(AssetKind::Clip, "coin");
}

void AwardPlane::Start() {
    if (GameManage* round = GameManage::Instance()) toyKind = round->toyKind;
    // The lists for turning the sounds down are made ready with the scene, not at the first award.
    runtime().world().FindObjectsOfType(sounds_);
    // Room for twice the sounds found now, so later searches seldom have to grow the list.
    sounds_.reserve(std::max<size_t>(sounds_.size() * 2, kSoundsRoom));
    // LowerSounds adds at most one entry per sound, so the same room is enough.
    lowered_.reserve(sounds_.capacity());
    MakeToyNames();
}

void AwardPlane::Update() {
    // The flag turns true only after the showing time, so presses before that do not close the
    // award.
    if (isAwardShow && AnyPressThisFrame(runtime().input())) CloseAward();
}

void AwardPlane::ShowAwardSequence(int awardType) { StartSequence(AwardSequence(awardType)); }

Sequence AwardPlane::AwardSequence(int awardType) {
    canAddToList = true;
    if (GameManage* round = GameManage::Instance()) round->SetCanPlay(false);
    bool toyAward = awardType == 1;
    if (toyAward) {
        // Done before the toy is created, so sounds that come with the toy are not in the list and
        // keep their own volume.
        LowerSounds();
        ShowPanel(true);
        ShowToy();
    } else {
        ShowPanel(false);
        int amount = CoinAmount();
        ShowCoinBag(amount);
        // Runs alongside this sequence, which goes on without waiting for the coins to land.
        StartSequence(CoinsFly(amount));
        // The whole amount is credited at once; the flying coins are only pictures and do not
        // affect the count.
        if (_coinRecord) _coinRecord->AddCoins(amount);
        else App::LogWarning("AwardPlane: no coin counter, " + std::to_string(amount) + " coins not added");
    }
    co_await Seconds(kShowSeconds);
    if (toyAward) {
        // From here on Update closes the award at the next press, however long that takes.
        isAwardShow = true;
    } else {
        HideCoinBag();
        CloseAward();
    }
}

void AwardPlane::ShowToy() {
    currentToyName = PickToyName();
    // An empty name means that every toy was already shown: the panel stays open without a toy,
    // and nothing is recorded.
    if (currentToyName.empty()) return;
    const std::string name = currentToyName;
    // Noted before the toy is created, so the name counts as shown even if the creation fails.
    shownToyNames.push_back(name);
    // The last toy's name, the toy and the count are one write: a power cut keeps all or none.
    GameData::RecordToy(toyKind, name);
    // kind-number-variant: the variant is the star count.
    size_t last = name.rfind('-');
    // The text after the last dash is the number: "food-3-2" lights 2 stars.
    ShowStars(std::atoi(name.c_str() + last + 1));
    if (closeBtn) closeBtn->SetActive(false);
    // The callback checks this reference first, so it does nothing if the panel is gone by the
    // time the toy arrives.
    Ref<AwardPlane> self(this);
    if (MgrPrefab* prefabs = App::Template()) {
        prefabs->CreateFromTemplate(nullptr, name, Vec3{0, -0.27f, 0}, [self](GameObject* toy) {
            if (!self || !toy) return;
            auto* capsule = toy->GetComponent<CapsuleToys>();
            if (!capsule) {
                App::LogError("AwardPlane: the toy " + toy->name() + " has no CapsuleToys");
                return;
            }
            // Kept so that CloseAward can find the toy and send it away.
            self->currentToy = Ref<CapsuleToys>(capsule);
            capsule->Reveal();
        });
    }
}

// Draws at random until a name comes up that was not shown in this visit. While some unowned toy
// is still unshown it draws among the unowned ones, otherwise among all names of the kind. Returns
// an empty string when no name is left.
std::string AwardPlane::PickToyName() {
    auto shown = [this](const std::string& n) {
        return std::find(shownToyNames.begin(), shownToyNames.end(), n) != shownToyNames.end();
    };
    // The list is made in Start, but made again if toyKind has changed since.
    if (toyNames_.empty() || toyNamesKind_ != toyKind) MakeToyNames();
    const std::vector<std::string>& all = toyNames_;
    // This test also lets the loop below end: past it, at least one name can still be drawn.
    if (std::all_of(all.begin(), all.end(), shown)) {
        App::LogWarning("AwardPlane: every toy of " + toyKind + " was awarded in this visit");
        return "";
    }
    Random& random = runtime().random();
    for (;;) {
        // Holds pointers into toyNames_, so it is filled anew on each turn and must not be used
        // after MakeToyNames has rebuilt that list.
        std::vector<const std::string*>& unowned = unownedToys_;
        unowned.clear();
        for (auto& n : all)
            if (GameData::GetToyGot(n) <= 0) unowned.push_back(&n);
        std::string name;
        // Unowned toys come first; once they were all shown, any toy not shown yet.
        if (!unowned.empty() && !std::all_of(unowned.begin(), unowned.end(), [&](const std::string* n) { return shown(*n); })) {
            name = *unowned[static_cast<size_t>(random.Range(0, static_cast<int>(unowned.size())))];
        } else {
            // The upper bound is exclusive, hence the + 1 to reach the last number; the draw
            // covers just the names MakeToyNames builds.
            int i = random.Range(1, kToyNumbers + 1);
            int j = random.Range(1, kToyVariants + 1);
            name = toyKind + "-" + std::to_string(i) + "-" + std::to_string(j);
        }
        // The unowned list may still hold names already shown, so either kind of draw can need
        // another turn.
        if (shown(name)) continue;
        App::Log("GetToysName");
        return name;
    }
}

// Every toy name of the machine's kind, made once rather than at every award.
void AwardPlane::MakeToyNames() {
    // Remembers which kind the list belongs to, which is how PickToyName notices a change.
    toyNamesKind_ = toyKind;
    toyNames_.clear();
    for (int i = 1; i <= kToyNumbers; ++i)
        for (int j = 1; j <= kToyVariants; ++j) toyNames_.push_back(toyKind + "-" + std::to_string(i) + "-" + std::to_string(j));
    unownedToys_.reserve(toyNames_.size());
    shownToyNames.reserve(toyNames_.size());
}

void AwardPlane::ShowStars(int count) {
    // All stars vanish first, so none is left from an earlier award with more of them.
    for (auto& star : stars)
        if (star) star->SetLocalScale({0, 0, 0});
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        Transform* star = stars[static_cast<size_t>(i)].get();
        // Each star starts as the one before it finishes: three stars start at 0, 0.3 and 0.6
        // seconds and are done at 0.9.
        if (star) Tween::ScaleTo(*star, 1, 0.3f).SetEase(Ease::OutBack).SetDelay(i * 0.3f);
    }
}

int AwardPlane::CoinAmount() {
    Random& random = runtime().random();
    // Eight draws in ten give 5 to 10 coins, the other two 14 to 19; amounts of 11 to 13 do not
    // occur.
    if (random.Range(0, 10) < 8) return random.Range(5, 11);
    return random.Range(14, 20);
}

void AwardPlane::ShowCoinBag(int amount) {
    if (!coinBag) return;
    coinBag->SetActive(true);
    if (coinBagText) coinBagText->SetText("x" + std::to_string(amount));
    coinBag->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
    Tween::ScaleTo(coinBag->transform(), 1, 0.3f).SetEase(Ease::OutBack);
}

void AwardPlane::HideCoinBag() {
    if (!coinBag) return;
    Tween::ScaleTo(coinBag->transform(), 0.6f, 0.15f).SetEase(Ease::InBack);
    // The delay below equals the shrinking time, so the bag is switched off as the tween ends;
    // change both together. The reference is checked because the bag may be gone by then.
    Ref<GameObject> bag = coinBag;
    if (MgrTool* tool = App::Tool())
        tool->DelayCall(0.15f, [bag] {
            if (bag) bag->SetActive(false);
        });
}

Sequence AwardPlane::CoinsFly(int amount) {
    co_await Seconds(0.2);
    Random& random = runtime().random();
    for (int i = 0; i < amount; ++i) {
        // Only the pictures run out here; the full amount has already been credited.
        if (i >= static_cast<int>(coinObjects.size())) {
            App::LogWarning("AwardPlane has " + std::to_string(coinObjects.size()) + " coin pictures for " +
                            std::to_string(amount) + " coins");
            co_return;
        }
        Ref<GameObject> coin = coinObjects[static_cast<size_t>(i)];
        if (!coin) continue;
        coin->SetActive(true);
        float x = random.Range(-1.3f, 1.3f);
        float y = random.Range(0.5f, 1.9f);
        coin->transform().SetLocalPosition({x, y, 0});
        // Spaces the coins out: ten of them leave within about 0.4 seconds after the opening
        // pause.
        co_await Seconds(0.04);
        // The coin may have been destroyed during the wait, so it is checked again.
        if (!coin) continue;
        Vec3 flag = _coinRecord && _coinRecord->coinFlag ? _coinRecord->coinFlag->localPosition() : Vec3{};
        MyTween::MoveTo(coin.get(), 0.5f, flag, TweenMethod::EaseInOut, TweenStyle::Once);
        // Not awaited, so the next coin starts while this one is still in the air.
        StartSequence(CoinHop(coin));
    }
}

// Moves the picture inside the coin while the coin itself flies to the counter, so the two motions
// add up to a curved path. Out takes 0.2 seconds and back 0.2, and the coin is switched off after
// 0.5, when its flight is over.
Sequence AwardPlane::CoinHop(Ref<GameObject> coin) {
    if (!coin) co_return;
    if (runtime().random().Value() > 0.5f)
        if (MgrAudio* audio = App::Audio()) audio->PlayOneShot("coin", 1, 1);
    // This reference is used only before the first wait; afterwards the checked picture reference
    // stands in for it.
    const auto& children = coin->transform().children();
    Ref<GameObject> picture(children.empty() ? nullptr : &children.front()->gameObject());
    // Either sign can come up, so some coins bow upwards and others downwards.
    float hop = runtime().random().Range(-2.5f, 2.5f);
    if (picture) MyTween::MoveTo(picture.get(), 0.2f, Vec3{0, hop, 0}, TweenMethod::EaseIn, TweenStyle::Once);
    co_await Seconds(0.2);
    if (picture) MyTween::MoveTo(picture.get(), 0.2f, Vec3{0, 0, 0}, TweenMethod::EaseOut, TweenStyle::Once);
    co_await Seconds(0.3);
    if (coin) coin->SetActive(false);
}

void AwardPlane::SetShadowAlpha(float alpha, float duration, bool disableTouchWhenDone) {
    ColorTarget* dim = ColorOf(backShadow.get());
    if (!dim) return;
    Tween fade = Tween::FadeTo(*dim, alpha, duration);
    if (!disableTouchWhenDone) return;
    // The completion runs after this method has returned, so it takes its own checked reference to
    // the dim.
    Ref<GameObject> shadow = backShadow;
    fade.OnComplete([shadow] {
        if (!shadow) return;
        if (auto* touch = shadow->GetComponent<UIBoxCollider>()) touch->SetEnabled(false);
    });
}

void AwardPlane::ShowPanel(bool withIcons) {
    if (icons) icons->SetActive(withIcons);
    isPlaneShow = true;
    if (starParticle) starParticle->Play();
    if (m_Plane) {
        m_Plane->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        Tween::ScaleTo(m_Plane->transform(), 1, 0.3f).SetEase(Ease::OutBack);
    }
    SetShadowAlpha(0.8f, 0.3f, false);
    // Touches are caught from the first moment, not only once the dim has faded in.
    if (backShadow)
        if (auto* touch = backShadow->GetComponent<UIBoxCollider>()) touch->SetEnabled(true);
}

void AwardPlane::HidePanel() {
    isPlaneShow = false;
    if (starParticle) starParticle->Stop();
    // The panel starts shrinking 0.2 seconds late, so it is still closing when the dim has
    // finished its fade.
    if (m_Plane) Tween::ScaleTo(m_Plane->transform(), 0, 0.3f).SetDelay(0.2f);
    // The dim's widget alpha and its sprite are one colour here: one fade, then no more blocking.
    SetShadowAlpha(0, 0.3f, true);
    // After a coin award the list is empty, so this changes nothing.
    RestoreSounds();
}

void AwardPlane::LowerSounds() {
    runtime().world().FindObjectsOfType(sounds_);
    for (AudioSource* source : sounds_) {
        // Quieter sounds are left alone. Sounds already turned down are skipped too, so a second
        // call without a restore does not overwrite their true volume.
        if (source->volume <= kToyVolume) continue;
        lowered_.push_back({Ref<AudioSource>(source), source->volume});
        source->volume = kToyVolume;
    }
}

// An exact comparison works here, because the volume is the very value LowerSounds assigned unless
// someone has changed it since. Sounds destroyed in the meantime are passed over.
void AwardPlane::RestoreSounds() {
    // A sound faded meanwhile by its owner (a toy's voice running down) keeps its fade.
    for (auto& sound : lowered_)
        if (AudioSource* source = sound.source.get(); source && source->volume == kToyVolume) source->volume = sound.volume;
    lowered_.clear();
}

void AwardPlane::CloseAward() {
    // Cleared first, so that a press in a later frame does not close the same award again.
    isAwardShow = false;
    CapsuleToys* won = nullptr;
    if (CapsuleToys* toy = currentToy.get()) {
        if (canAddToList) won = toy;
        // With canAddToList off, the toy leaves without a target and is not reported as won.
        toy->FlyAway(won ? collectionBtn.get() : nullptr);
        // Emptied so that a later close, such as that of a coin award, does not send the same toy
        // away again.
        currentToy = Ref<CapsuleToys>();
    }
    HidePanel();
    // Comes last, when the panel's own state is already reset; a coin award passes null.
    if (GameManage* round = GameManage::Instance()) round->AwardClosed(won);
}
