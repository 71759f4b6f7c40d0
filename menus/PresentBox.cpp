/*
 * Gives the starter toys and remembers having done so. Start either hides a box that was opened
 * before or sets up the wiggle and the tap listener; the tap runs OnBoxClick, which records
 * everything first and then leaves the show to the Open sequence.
 */
#include "menus/PresentBox.h"

#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "menus/ToyPipeline.h"
#include "platform/Runtime.h"
#include "platform/ui/UIEventListener.h"

TOYCLAW_REGISTER(PresentBox);

void PresentBox::Describe(Description<PresentBox>& d) {
    d.Field("starterToys", &PresentBox::starterToys).Names(AssetKind::Template);
    d.Field("showcases", &PresentBox::showcases);
    d.Field("lid", &PresentBox::lid);
    d.Field("sparkle", &PresentBox::sparkle);
    d.Field("isOpened", &PresentBox::isOpened);
    d.Operation("OnBoxClick", &PresentBox::OnBoxClick);
    d.Uses(AssetKind::Clip, kOpenClip);
}

void PresentBox::Start() {
    if (GameData::IsPresentBoxOpened()) {
        isOpened = true;
        gameObject().SetActive(false);
        return;
    }
    if (sparkle) sparkle->SetActive(false);
    // A little wiggle now and then: "open me".
    wiggle_ = Tween::LocalRotateTo(transform(), {0, 0, 6}, 0.18f)
                  .SetEase(Ease::InOutQuad)
                  .SetLoops(-1, LoopType::Yoyo);
    Ref<PresentBox> self(this);
    UIEventListener::Get(gameObject()).onClick = [self](GameObject&) {
        if (self) self->OnBoxClick();
    };
}

void PresentBox::GiveToys(const std::vector<std::string>& toys) {
    for (const std::string& toy : toys) {
        // The kind is the text before the first dash: "machine-1-1" gives "machine". A name
        // without a dash comes back whole, and an empty or dash-led one gives an empty kind; both
        // are skipped.
        std::string kind = toy.substr(0, toy.find('-'));
        if (kind.empty() || kind == toy) {
            App::LogWarning("PresentBox: " + toy + " is no toy name");
            continue;
        }
        GameData::SetLastToyName(kind, toy);
        // An owned toy still becomes the last one of its kind, but is not counted again; a name
        // listed twice adds one.
        if (GameData::GetToyGot(toy) > 0) continue;
        GameData::SetToyGot(toy, 1);
        GameData::SetToyCount(kind, GameData::GetToyCount(kind) + 1);
    }
}

void PresentBox::OnBoxClick() {
    if (isOpened) return;
    isOpened = true;
    GiveToys(starterToys);
    GameData::SetPresentBoxOpened(true);
    App::Audio()->PlayOneShot(kOpenClip, 1, 1);
    // The wiggle loops without end and would keep turning the box after Open has set it straight.
    wiggle_.Kill();
    StartSequence(Open());
}

Sequence PresentBox::Open() {
    transform().SetLocalRotation(Quat::Identity());
    if (lid) {
        Tween::LocalMoveY(*lid, lid->localPosition().y + 0.45f, 0.35f).SetEase(Ease::OutBack);
        Tween::LocalRotateTo(*lid, {0, 0, 18}, 0.35f).SetEase(Ease::OutQuad);
    }
    if (sparkle) sparkle->SetActive(true);
    for (Ref<ToyPipeline>& showcase : showcases)
        if (showcase) showcase->ShowToys();
    // The lid and the toys get 0.9 s, the shrinking 0.3 s: 1.2 s in all.
    co_await Seconds(kGoneAfter - 0.3f);
    Tween::ScaleTo(transform(), 0.f, 0.3f).SetEase(Ease::InBack);
    co_await Seconds(0.3f);
    gameObject().SetActive(false);
}
