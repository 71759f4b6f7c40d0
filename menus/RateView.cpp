#include "menus/RateView.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrPrefab.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"

TOYCLAW_REGISTER(RateView);

namespace {
const char* const kRateClick = "store_click";
const char* const kLaterClick = "button_close_click";
}  // namespace

void RateView::Describe(Description<RateView>& d) {
    d.Field("card", &RateView::card);
    d.Operation("Rate", &RateView::Rate);
    d.Operation("Later", &RateView::Later);
    d.Operation("Close", &RateView::Close);
    d.Uses(AssetKind::Clip, kRateClick);
    d.Uses(AssetKind::Clip, kLaterClick);
}

bool RateView::TakeTurn() {
    PrefsStore& prefs = Runtime::Current().prefs();
    int count = prefs.GetInt(kCounterKey, 0);
    if (count < 0 || count >= kInterval) count = 0;  // an old or foreign value starts the round again
    prefs.SetInt(kCounterKey, (count + 1) % kInterval);
    return count == 0;
}

void RateView::Awake() {
    if (TakeTurn()) return;
    closed_ = true;
    gameObject().SetActive(false);
    world().Destroy(&gameObject());
}

void RateView::Rate() {
    if (closed_ || waitingForGate_) return;  // a second tap while it answers
    if (MgrAudio* audio = App::Audio()) audio->PlayOneShot(kRateClick, 1, 1);
    Ref<RateView> self(this);
    GameObject* gate = App::Template()->ShowParentalGate(
        [self] {
            if (self) self->GatePassed();
        },
        [self] {
            if (self) self->Close();
        });
    if (!gate) {
        // No gate to ask a grown-up (or no interface root): nothing may open from here.
        App::Log("RateView: no parental gate, closing");
        Close();
        return;
    }
    // The gate belongs to the prompt: a touch on it is the prompt's, and it goes with it.
    gate->transform().SetParent(&transform(), true);
    gate_ = gate;
    waitingForGate_ = true;
    if (card) card->SetActive(false);
}

void RateView::GatePassed() {
    if (closed_) return;
    App::Template()->RequestReview();
    Close();
}

void RateView::Later() {
    if (closed_) return;
    if (MgrAudio* audio = App::Audio()) audio->PlayOneShot(kLaterClick, 1, 1);
    Close();
}

void RateView::Close() {
    if (closed_) return;
    closed_ = true;
    world().Destroy(&gameObject());
}

void RateView::Update() {
    // A gate that went away without answering leaves nothing to wait for.
    if (waitingForGate_ && !gate_) Close();
}
