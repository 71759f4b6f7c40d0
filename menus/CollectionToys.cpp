/*
 * Ties an album slot to its toy: ownership is read when the slot is enabled, the toy is made the
 * first time it is needed in view, and later visibility changes only switch it on and off.
 * CreateToy asks for the copy and OnToyCreated receives it, places it and sets its drawing order,
 * with creating_ covering the time between. Taps go through the album's canPress and the
 * scroller's drag state. The slots share the scroller's m_lastToy, through which one slot stops
 * the toy another slot started.
 */
#include "menus/CollectionToys.h"

#include <cmath>

#include "behaviours/MyTween.h"
#include "behaviours/SlideToysPlane.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrPrefab.h"
#include "menus/CollectionManage.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/ui/UIEventListener.h"
#include "play/CapsuleToys.h"

TOYCLAW_REGISTER(CollectionToys);

namespace {
constexpr const char* kTapClip = "click_toy";

// The scroller keeps the last toy as a plain Behaviour, hence the cast; with no last toy the cast
// gives null and nothing happens.
void StopToy(Behaviour* last) {
    if (auto* toy = dynamic_cast<CapsuleToys*>(last)) toy->StopPerformance();
}
}  // namespace

void CollectionToys::Describe(Description<CollectionToys>& d) {
    d.Field("offset", &CollectionToys::offset);
    d.Field("toyKey", &CollectionToys::toyKey);
    d.Field("isOwned", &CollectionToys::isOwned);
    d.Field("toy", &CollectionToys::toy);
    d.Field("isBouncing", &CollectionToys::isBouncing);
    d.Field("plane", &CollectionToys::plane);
    d.Operation("OnToyClick", &CollectionToys::OnToyClick);
    d.Operation("PlayPressBounce", &CollectionToys::PlayPressBounce);
    d.Uses(AssetKind::Clip, kTapClip);
}

CollectionManage* CollectionToys::Album() const {
    if (auto* album = gameObject().GetComponentInParent<CollectionManage>()) return album;
    return CollectionManage::Instance();
}

// The key joins the album's kind word and the slot's name: "machine" and "3-2" give "machine-3-2".
// isOwned stays set when the slot is disabled, so enabling it again does not count the toy a
// second time.
void CollectionToys::OnEnable() {
    CollectionManage* album = Album();
    if (!album) {
        App::LogWarning("CollectionToys " + transform().Path() + " belongs to no album");
        return;
    }
    toyKey = album->toysName + "-" + gameObject().name();
    if (isOwned || GameData::GetToyGot(toyKey) <= 0) return;
    isOwned = true;
    album->CountOwned();
    // Only made transparent, not disabled: Start and OnToyCreated still ask this renderer whether
    // the slot is in view.
    if (auto* silhouette = GetComponent<SpriteRenderer>()) silhouette->color = Color{1, 1, 1, 0};
}

void CollectionToys::Start() {
    if (!plane) plane = gameObject().GetComponentInParent<SlideToysPlane>();
    auto* silhouette = GetComponent<SpriteRenderer>();
    // Covers a slot already in view at the start; CreateToy itself refuses a second request if
    // OnBecameVisible has asked first.
    if (silhouette && silhouette->isVisible() && !toy && isOwned) CreateToy();
    Ref<CollectionToys> self(this);
    UIEventListener::Get(gameObject()).onClick = [self](GameObject&) {
        if (self) self->OnToyClick();
    };
}

void CollectionToys::OnBecameVisible() {
    if (!isOwned) return;
    if (toy) toy->gameObject().SetActive(true);
    else CreateToy();
}

void CollectionToys::OnBecameInvisible() {
    if (isOwned && toy) toy->gameObject().SetActive(false);
}

void CollectionToys::CreateToy() {
    if (creating_ || toyKey.empty()) return;
    MgrPrefab* prefabs = App::Template();
    if (!prefabs) return;
    creating_ = true;  // one toy per slot, even when the slot leaves and re-enters the view meanwhile
    Ref<CollectionToys> self(this);
    prefabs->CreateFromTemplate(&gameObject(), toyKey, [self](GameObject* copy) {
        if (self) self->OnToyCreated(copy);
    });
}

// Runs when the template copy is ready, with null when there is none. creating_ is cleared before
// any check, so after a failure the slot can ask again the next time it comes into view.
void CollectionToys::OnToyCreated(GameObject* toyObject) {
    creating_ = false;
    if (!toyObject) return;
    auto* capsule = toyObject->GetComponent<CapsuleToys>();
    if (!capsule) {
        App::LogWarning("The album's toy " + toyObject->name() + " has no CapsuleToys");
        return;
    }
    toy = capsule;
    Transform& t = toyObject->transform();
    // Added to the position the copy came with, so the template's own placement is kept.
    t.SetLocalPosition(t.localPosition() + offset);
    // Lower rows draw over the row above, which a tall toy may reach into.
    int sortOffset = static_cast<int>(std::fabs(transform().localPosition().y));
    // A slot at local y -7.4 gets 7, the fraction being cut off. With a slotSortingOrder of 100
    // the toy draws at 107.
    int order = sortOffset;
    if (CollectionManage* album = Album()) order += album->slotSortingOrder;
    SkeletonAnimation* skeleton = capsule->skeleton ? capsule->skeleton.get() : toyObject->GetComponentInChildren<SkeletonAnimation>(true);
    // PlaceInAlbum is given a difference, not a final order: for a target of 107 and a skeleton
    // now at 5 it gets 102.
    capsule->PlaceInAlbum(skeleton ? order - skeleton->sortingOrder : 0);
    // A toy made while its slot was already out of view waits switched off like the others.
    auto* silhouette = GetComponent<SpriteRenderer>();
    if (silhouette && !silhouette->isVisible()) toyObject->SetActive(false);
}

// A slot without a toy still bounces, but neither performs nor opens the large display. A tap
// during a drag of the scroller does nothing at all.
void CollectionToys::OnToyClick() {
    CollectionManage* album = Album();
    if (!album || !album->canPress) return;
    if (plane && plane->isDraging) return;
    if (CapsuleToys* t = toy.get()) {
        if (plane) {
            // The old toy is stopped before the new one starts. When the same toy is tapped twice,
            // the reverse order would stop the performance just asked for.
            StopToy(plane->m_lastToy.get());
            plane->m_lastToy = Ref<Behaviour>(t);
        }
        t->PerformLater();
        album->ShowToy(toyKey);
    }
    PlayPressBounce();
}

void CollectionToys::PlayPressBounce() {
    // A tap during the bounce is dropped along with its sound, so two sequences never scale the
    // slot at once. The toy's performance in OnToyClick does not depend on this flag.
    if (isBouncing) return;
    if (MgrAudio* audio = App::Audio()) audio->PlayOneShot(kTapClip, 1, 1);
    isBouncing = true;
    StartSequence(PressBounce());
}

// Flat art: the depth scale stays 1 so the slot keeps a usable transform for touches.
Sequence CollectionToys::PressBounce() {
    GameObject* slot = &gameObject();
    // Squash, stretch, slight squash, rest: each of the first three steps is waited out before the
    // next begins. The flag is held for 0.08 + 0.15 + 0.1 + 0.1 = 0.43 seconds.
    MyTween::ScaleTo(slot, 0.08f, {1.15f, 0.85f, 1}, TweenMethod::EaseOut, TweenStyle::Once);
    co_await Seconds(0.08);
    MyTween::ScaleTo(slot, 0.15f, {0.94f, 1.04f, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
    co_await Seconds(0.15);
    MyTween::ScaleTo(slot, 0.1f, {1.01f, 0.99f, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
    co_await Seconds(0.1);
    MyTween::ScaleTo(slot, 0.12f, {1, 1, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
    co_await Seconds(0.1);
    isBouncing = false;
}
