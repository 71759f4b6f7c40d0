/*
 * Takes a tap through to an open album panel, and turns an awarded toy's name into the one small
 * picture shown on the button. A tap passes its guards, takes play away from the round, activates
 * the panel and then fires openedEvent for the scene's listeners. An award goes through a delayed
 * call to ShowToyAt, where ToyIndex maps the name to a slot of `toys`. shownToyIndex remembers
 * which picture to switch off next time.
 */
#include "menus/CollectionOpenBtn.h"

#include <charconv>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/ui/UIBoxCollider.h"
#include "platform/ui/UIEventListener.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(CollectionOpenBtn);

namespace {

// Succeeds only when the whole text is a number: "3a", an empty text and a value too large for int
// all fail.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void CollectionOpenBtn::Describe(Description<CollectionOpenBtn>& d) {
    d.Field("collectionPlane", &CollectionOpenBtn::collectionPlane);
    d.Field("backBtn", &CollectionOpenBtn::backBtn);
    d.Field("toys", &CollectionOpenBtn::toys);
    d.Field("shownToyIndex", &CollectionOpenBtn::shownToyIndex);
    d.Event("openedEvent", &CollectionOpenBtn::openedEvent);
    d.Operation("OnOpenClick", &CollectionOpenBtn::OnOpenClick);
    d.Operation("ShowAwardedToy", &CollectionOpenBtn::ShowAwardedToy);
    d.Uses(AssetKind::Clip, "store_click");
}

void CollectionOpenBtn::Start() {
    breathe_ = Tween::ScaleTo(transform(), Vec3{1.08f, 0.92f, 1}, 0.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    Ref<CollectionOpenBtn> self(this);
    UIEventListener::Get(gameObject()).onClick = [self](GameObject&) {
        if (self) self->OnOpenClick();
    };
}

void CollectionOpenBtn::OnOpenClick() {
    if (!collectionPlane) {
        // Without the album panel play goes on: nothing would ever give it back.
        App::LogWarning("CollectionOpenBtn: no album panel in the scene");
        return;
    }
    if (collectionPlane->activeSelf()) return;
    // Another panel holds the play (the shop, an award): the album waits until it is closed.
    GameManage* round = GameManage::Instance();
    // Asked before SetCanPlay(false) below, which would otherwise make this button refuse its own
    // tap.
    if (round && !round->CanPlay()) return;
    if (backBtn) backBtn->SetEnabled(true);
    if (round) round->SetCanPlay(false);
    collectionPlane->SetActive(true);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("store_click");
    // The album takes it from here: the controls, the shop button and the sounds (its click too).
    openedEvent.Invoke();
}

// "machine-2-3(Clone)" splits into row "2" and column "3(Clone)", which is cut to "3", giving 3 *
// 2 + 3 - 4 = 5. "machine-1-1" gives 0, the first picture.
int CollectionOpenBtn::ToyIndex(const std::string& toyName) {
    size_t a = toyName.find('-');
    size_t b = a == std::string::npos ? a : toyName.find('-', a + 1);
    if (b == std::string::npos) return -1;
    std::string row = toyName.substr(a + 1, b - a - 1);
    std::string column = toyName.substr(b + 1);
    // A further "-" part is dropped; with no further dash, find gives npos and the text stays
    // whole.
    column = column.substr(0, column.find('-'));
    for (size_t at; (at = column.find("(Clone)")) != std::string::npos;) column.erase(at, 7);
    int r = 0, c = 0;
    // A column above 3 would land on another row's toy: 1-4 would give 3, the index of 2-1.
    if (!ParseInt(row, r) || !ParseInt(column, c) || r < 1 || c < 1 || c > 3) return -1;
    return 3 * r + c - 4;
}

void CollectionOpenBtn::ShowLatestToy(const std::string& toyName, float delay) {
    Ref<CollectionOpenBtn> self(this);
    MgrTool* tool = App::Tool();
    if (!tool) return;
    // The name is copied into the call and the button is held by a Ref, so a button gone before
    // the delay ends is skipped.
    tool->DelayCall(delay, [self, toyName] {
        if (self) self->ShowToyAt(toyName);
    });
}

void CollectionOpenBtn::ShowAwardedToy() {
    GameManage* round = GameManage::Instance();
    if (!round || round->lastAwardedToy.empty()) {
        App::LogWarning("CollectionOpenBtn: no awarded toy to show");
        return;
    }
    ShowLatestToy(round->lastAwardedToy, kLatestToyDelay);
}

void CollectionOpenBtn::ShowToyAt(const std::string& toyName) {
    auto picture = [this](int i) -> Transform* {
        return i >= 0 && i < static_cast<int>(toys.size()) ? toys[static_cast<size_t>(i)].get() : nullptr;
    };
    int index = ToyIndex(toyName);
    // Checked before anything is hidden, so a name without a picture leaves the old one showing.
    // An index of -1 fails here too.
    if (!picture(index)) {
        App::LogWarning("CollectionOpenBtn has no picture for the toy " + toyName);
        return;
    }
    // Hide first, then show: when the same toy is awarded twice, both lines touch one picture and
    // it must end up active.
    if (Transform* shown = picture(shownToyIndex)) shown->gameObject().SetActive(false);
    picture(index)->gameObject().SetActive(true);
    shownToyIndex = index;
}
