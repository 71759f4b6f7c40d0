/*
 * Runs the toy album: its opening and closing, the zoomed display of one toy, and the way back to
 * the game or to another scene. OnOpened turns the sounds down, hides the shop's interface and
 * moves the coin count underneath, and OnBackClick undoes this when the album closes in place.
 * ShowToy clears canPress and opens the display; once displayArmed is set, a press seen by Update
 * starts CloseDisplay, which gives canPress back. With isBackTitle set, OnBackClick loads a scene
 * instead.
 */
#include "menus/CollectionManage.h"

#include "behaviours/MyTween.h"
#include "behaviours/SlideToysPlane.h"
#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIBoxCollider.h"
#include "platform/ui/UIEventListener.h"
#include "play/CapsuleToys.h"
#include "play/CoinRecord.h"
#include "play/GameManage.h"
#include "themes/ThemeShop.h"

TOYCLAW_REGISTER(CollectionManage);

namespace {

// Kept per runtime and as a Ref, so once the controller is destroyed the next Instance call
// searches again.
struct CollectionManageStatics {
    Ref<CollectionManage> instance;
};

constexpr const char* kCloseClip = "button_close_click";
const Vec3 kDisplayToyPosition{0, -1.5f, 0};

// A touch counts only in the frame it begins, so a finger held down since earlier does not close
// the display.
bool AnyPressThisFrame(const Input& input) {
    if (input.anyKeyDown()) return true;
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

// Switches only the collider: the object stays visible but takes no taps. A null object or one
// without a collider is ignored.
void EnableTouch(GameObject* object, bool value) {
    if (!object) return;
    if (auto* touch = object->GetComponent<UIBoxCollider>()) touch->SetEnabled(value);
}

}  // namespace

void CollectionManage::Describe(Description<CollectionManage>& d) {
    d.Field("canPress", &CollectionManage::canPress);
    d.Field("isBackTitle", &CollectionManage::isBackTitle);
    d.Field("backButton", &CollectionManage::backButton);
    d.Field("toysName", &CollectionManage::toysName);
    d.Field("unlockToysNumber", &CollectionManage::unlockToysNumber);
    d.Field("toysCountText", &CollectionManage::toysCountText);
    d.Field("_slideToysPlane", &CollectionManage::_slideToysPlane);
    d.Field("backShadow", &CollectionManage::backShadow);
    d.Field("gaussianBlur", &CollectionManage::gaussianBlur);
    d.Field("displayPlane", &CollectionManage::displayPlane);
    d.Field("displayArmed", &CollectionManage::displayArmed);
    d.Field("displayedToy", &CollectionManage::displayedToy);
    d.Field("slotSortingOrder", &CollectionManage::slotSortingOrder);
    d.Field("_themeShop", &CollectionManage::_themeShop);
    d.Event("closedEvent", &CollectionManage::closedEvent);
    d.Operation("RefreshCount", &CollectionManage::RefreshCount);
    d.Operation("OnOpened", &CollectionManage::OnOpened);
    d.Operation("OnBackClick", &CollectionManage::OnBackClick);
    d.Operation("ShowToy", &CollectionManage::ShowToy);
    d.Operation("EnableBackButton", &CollectionManage::EnableBackButton);
    d.Uses(AssetKind::Clip, kCloseClip);
    d.Uses(AssetKind::Clip, "click_toy");
    d.Uses(AssetKind::Scene, "selectscene");
}

CollectionManage* CollectionManage::Instance() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    auto& s = rt->Statics<CollectionManageStatics>();
    if (!s.instance) s.instance = rt->world().FindObjectOfType<CollectionManage>();
    return s.instance.get();
}

void CollectionManage::Start() {
    // The lists for turning the sounds down are made ready with the scene, not when it opens.
    runtime().world().FindObjectsOfType(sources_, true);
    // Leaves room for sources added later, so that opening the album need not grow the lists: 20
    // sources reserve 56 places.
    sources_.reserve(sources_.size() * 2 + 16);
    lowered_.reserve(sources_.capacity());
    if (isBackTitle) SetSceneVolume(kSceneVolume);
    RefreshCount();
    // The scroller stops the album's last tapped toy when it goes.
    if (SlideToysPlane* plane = _slideToysPlane.get())
        plane->stopLastToy = [](Behaviour& toy) {
            if (auto* capsule = dynamic_cast<CapsuleToys*>(&toy)) capsule->StopPerformance();
        };
    // The back button keeps to the screen's top-right corner through its screen anchor.
    if (!backButton) {
        // Only the click listener is skipped by this return, so setup that does not need the
        // button belongs above it.
        App::LogWarning("CollectionManage " + transform().Path() + " has no back button");
        return;
    }
    Ref<CollectionManage> self(this);
    UIEventListener::Get(*backButton).onClick = [self](GameObject&) {
        if (self) self->OnBackClick();
    };
}

void CollectionManage::Update() {
    if (!displayArmed || !AnyPressThisFrame(runtime().input())) return;
    // Cleared before the sequence starts, so further presses during the closing do not start it
    // again.
    displayArmed = false;
    StartSequence("CloseDisplay", CloseDisplay());
}

void CollectionManage::RefreshCount() {
    if (toysCountText) toysCountText->SetText(std::to_string(unlockToysNumber) + "/" + std::to_string(kAlbumSize));
}

void CollectionManage::OnOpened() {
    RefreshCount();
    if (ThemeShop* shop = _themeShop.get()) {
        EnableTouch(shop->shopButton.get(), false);
        if (shop->UIROOT) shop->UIROOT->SetActive(false);
        // coinsUnder_ guards the saved order. A second opening without a close would otherwise
        // save the lowered order as the original and sink the coins further.
        if (CoinRecord* coins = shop->_coinRecord.get(); coins && !coinsUnder_) {
            coinOrder_ = coins->sortingGroupOrder;
            coins->SetSortingGroupOrder(coinOrder_ - kCoinsUnderAlbum);
            coinsUnder_ = true;
        }
    }
    LowerVolumes();
}

void CollectionManage::OnBackClick() {
    SlideToysPlane* plane = _slideToysPlane.get();
    if (plane && plane->isDraging) return;
    // Both tests are needed: canPress is already false while the toy's template is still loading
    // and displayedToy is empty.
    if (displayedToy || !canPress) return;  // the zoom display is in front: a tap closes it first
    if (MgrAudio* audio = App::Audio()) audio->PlaySound(kCloseClip, false, 1, 1);
    if (MgrTool* tool = App::Tool()) tool->ScalePulse(backButton.get(), 0.2f, 1.2f);
    // Stops a second tap from leaving twice. The button stays dead until EnableBackButton is
    // called, which this method does only when the scene change is refused.
    EnableTouch(backButton.get(), false);
    if (isBackTitle) {
        SetSceneVolume(1);
        // A change that is refused leaves the player here, with a back button that works.
        MgrLevel* level = App::Level();
        if (!level || !level->LoadScene(kBackScene, kBackLoadDelay, LoadMode::LoadingCacheStreamFadeAsync))
            EnableBackButton();
        return;
    }
    // Only what the opening turned down comes back up: a voice that had faded out stays silent.
    RestoreVolumes();
    ThemeShop* shop = _themeShop.get();
    if (shop && shop->UIROOT) shop->UIROOT->SetActive(true);
    if (CoinRecord* coins = shop ? shop->_coinRecord.get() : nullptr; coins && coinsUnder_)
        coins->SetSortingGroupOrder(coinOrder_);
    coinsUnder_ = false;
    // Listeners run after the sounds, the shop's interface and the coins are restored, but while
    // the album is still active.
    closedEvent.Invoke();
    if (GameManage* round = GameManage::Instance()) round->SetCanPlay(true);
    if (shop && shop->shopButton) {
        // The delayed call holds its own Ref to the button and runs on MgrTool, so it does not
        // depend on this object, which is switched off just below.
        Ref<GameObject> shopButton = shop->shopButton;
        if (MgrTool* tool = App::Tool())
            tool->DelayCall(kShopButtonDelay, [shopButton] { EnableTouch(shopButton.get(), true); });
    }
    // With a parent, the parent is switched off, and everything else under it disappears too.
    if (Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
    else gameObject().SetActive(false);
}

// Ignored while a toy is on display. A closing still under way is stopped first, because its last
// steps would switch the display off under the new toy.
void CollectionManage::ShowToy(const std::string& toyTemplate) {
    if (!displayPlane) {
        App::LogWarning("CollectionManage " + transform().Path() + " has no display to show a toy on");
        return;
    }
    if (displayedToy) return;
    canPress = false;
    if (_slideToysPlane) _slideToysPlane->canSlide = false;
    // The display opens at once; the toy joins it when its template is made (maybe a frame later).
    StopSequence("CloseDisplay");
    StartSequence("OpenDisplay", OpenDisplay());
    if (MgrPrefab* prefabs = App::Template()) {
        Ref<CollectionManage> self(this);
        prefabs->CreateFromTemplate(&displayPlane->gameObject(), toyTemplate, kDisplayToyPosition, [self](GameObject* copy) {
            // The display may have closed before the template arrived. The copy then has nowhere
            // to be shown and is destroyed, so that displayedToy does not block later calls.
            if (!self || !self->displayPlane || !self->displayPlane->gameObject().activeSelf()) {
                copy->runtime().world().Destroy(copy);
                return;
            }
            self->displayedToy = copy;
            if (auto* toy = copy->GetComponent<CapsuleToys>()) toy->Enlarge();
        });
    }
}

// The waits add up to 0.3 seconds, the length of the scale tween. Arming the display only then
// keeps the tap that opened it from closing it as well.
Sequence CollectionManage::OpenDisplay() {
    if (Transform* plane = displayPlane.get()) {
        plane->gameObject().SetActive(true);
        // Set on every opening, because CloseDisplay leaves the plane at scale 0.
        plane->SetLocalScale({0.4f, 0.4f, 0.4f});
        Tween::ScaleTo(*plane, 1.f, 0.3f).SetEase(Ease::OutBack);
    }
    if (GameObject* shadow = backShadow.get()) {
        shadow->SetActive(true);
        EnableTouch(shadow, true);  // taps end at the shadow, not on the slots below
        MyTween::AlphaTo(shadow, 0.2f, kShadowAlpha);
    }
    co_await Seconds(0.1);
    if (gaussianBlur) gaussianBlur->SetActive(true);
    co_await Seconds(0.2);
    displayArmed = true;
}

// Mirrors OpenDisplay over the same 0.3 seconds. The toy and the plane must stay until the tween
// has ended, or they would vanish instead of shrinking.
Sequence CollectionManage::CloseDisplay() {
    if (Transform* plane = displayPlane.get()) Tween::ScaleTo(*plane, 0.f, 0.3f).SetEase(Ease::InBack);
    if (backShadow) MyTween::AlphaTo(backShadow.get(), 0.2f, 0);
    co_await Seconds(0.1);
    if (gaussianBlur) gaussianBlur->SetActive(false);
    co_await Seconds(0.2);
    if (GameObject* toy = displayedToy.get()) runtime().world().Destroy(toy);
    // Emptied by hand rather than left to the destruction, since ShowToy and OnBackClick take a
    // set displayedToy to mean that the display is in use.
    displayedToy = Ref<GameObject>();
    if (displayPlane) displayPlane->gameObject().SetActive(false);
    EnableTouch(backShadow.get(), false);
    // Given back last, so the back button and the sliding stay blocked during the whole closing.
    canPress = true;
    if (_slideToysPlane) _slideToysPlane->canSlide = true;
}

void CollectionManage::EnableBackButton() { EnableTouch(backButton.get(), true); }

// Overwrites the volume of every source found and keeps no record, unlike LowerVolumes, which
// remembers each level it changes.
void CollectionManage::SetSceneVolume(float volume) {
    runtime().world().FindObjectsOfType(sources_, true);
    for (AudioSource* source : sources_) source->volume = volume;
}

void CollectionManage::LowerVolumes() {
    lowered_.clear();
    runtime().world().FindObjectsOfType(sources_, true);
    for (AudioSource* source : sources_) {
        // Sources already at or below the open level are not recorded, so closing the album cannot
        // make them louder.
        if (source->volume <= kOpenVolume) continue;
        // Held by Ref because a source may be destroyed while the album is open.
        lowered_.push_back({Ref<AudioSource>(source), source->volume});
        source->volume = kOpenVolume;
    }
}

// The exact comparison works because LowerVolumes assigned this same constant; any other value
// means someone has changed the source since.
void CollectionManage::RestoreVolumes() {
    // A sound that someone else changed meanwhile (faded out, say) keeps its new level.
    for (const Lowered& l : lowered_)
        if (AudioSource* source = l.source.get(); source && source->volume == kOpenVolume) source->volume = l.volume;
    lowered_.clear();
}
