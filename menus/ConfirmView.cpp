/*
 * Runs a modal question that stops the game clock until it is answered or destroyed. Start picks
 * the text for the system language, sets the time scale to 0 and wires both buttons. Either answer
 * goes through Close, which restores time and destroys the dialog; confirming then loads
 * `_BackLevelName`. holdsTime_ tells OnDestroy whether time is still owed back, and answered_ lets
 * only the first answer count.
 */
#include "menus/ConfirmView.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "menus/LanguageChoice.h"
#include "platform/Runtime.h"
#include "platform/ui/UIEventListener.h"

TOYCLAW_REGISTER(ConfirmView);

namespace {
const char* const kPress = "button_press";
}  // namespace

void ConfirmView::Describe(Description<ConfirmView>& d) {
    d.Field("_Chinese", &ConfirmView::_Chinese);
    d.Field("_English", &ConfirmView::_English);
    d.Field("_Japanese", &ConfirmView::_Japanese);
    d.Field("_Korean", &ConfirmView::_Korean);
    d.Field("_ChineseTr", &ConfirmView::_ChineseTr);
    d.Field("_Russian", &ConfirmView::_Russian);
    d.Field("_Spanish", &ConfirmView::_Spanish);
    d.Field("_French", &ConfirmView::_French);
    d.Field("_German", &ConfirmView::_German);
    d.Field("_Danish", &ConfirmView::_Danish);
    d.Field("closeButton", &ConfirmView::closeButton);
    d.Field("trueButton", &ConfirmView::trueButton);
    d.Field("_BackLevelName", &ConfirmView::_BackLevelName).Names(AssetKind::Scene);
    d.Operation("OnCancel", &ConfirmView::OnCancel);
    d.Operation("OnConfirm", &ConfirmView::OnConfirm);
    d.Uses(AssetKind::Clip, kPress);
}

void ConfirmView::Awake() {
    // A scene change closes the dialog (and OnDestroy gives time back).
    MgrLevel::RegisterExitDialog(&gameObject());
}

void ConfirmView::Start() {
    // English is the default for each language without a case below, and also the fallback when
    // the chosen text is not set in the scene.
    Ref<GameObject> root = _English;
    switch (ChooseLanguage(runtime().system().language())) {
        case LanguageChoice::Chinese: root = _Chinese; break;
        case LanguageChoice::ChineseTraditional: root = _ChineseTr; break;
        case LanguageChoice::Japanese: root = _Japanese; break;
        default: break;
    }
    if (!root) root = _English;
    if (root) root->SetActive(true);
    runtime().clock().SetTimeScale(0);
    // Set together with the stopped clock: a dialog destroyed before Start ran leaves the time
    // scale alone.
    holdsTime_ = true;
    Ref<ConfirmView> self(this);
    if (closeButton)
        UIEventListener::Get(*closeButton).onClick = [self](GameObject&) {
            if (self) self->OnCancel();
        };
    if (trueButton)
        UIEventListener::Get(*trueButton).onClick = [self](GameObject&) {
            if (self) self->OnConfirm();
        };
}

void ConfirmView::OnDestroy() {
    // However it goes (a button, a scene change), the game's time must not stay stopped.
    if (holdsTime_) runtime().clock().SetTimeScale(1);
}

void ConfirmView::OnCancel() {
    if (answered_) return;
    App::Audio()->PlayOneShot(kPress, 1, 1);
    Close();
}

void ConfirmView::OnConfirm() {
    // Without this a second tap, or a tap on the other button before the dialog is gone, would
    // answer twice.
    if (answered_) return;
    App::Audio()->PlayOneShot(kPress, 1, 1);
    // Closing first means the clock runs again before the scene load is asked for.
    Close();
    App::Level()->LoadScene(_BackLevelName, 0, LoadMode::LoadingCacheStreamFadeAsync);
}

// Clearing holdsTime_ here keeps OnDestroy from setting the time scale a second time, when
// something else may have changed it since.
void ConfirmView::Close() {
    answered_ = true;
    holdsTime_ = false;
    runtime().clock().SetTimeScale(1);
    world().Destroy(&gameObject());
}
