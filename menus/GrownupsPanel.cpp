/*
 * Builds the panel from its template under the scene's "UI Root", stops the clock while it is up
 * and turns taps into calls on the sound manager and the game data. Open reuses a panel that
 * already exists; Start wires the buttons and shows the main page. The sound manager owns the
 * volumes and the mute, and Refresh copies them to the rings and the switch after each change.
 * Close and OnDestroy share holdsTime_, so that time is given back on either way out, while
 * closed_ and asking_ turn away taps that come too late or twice.
 */
#include "menus/GrownupsPanel.h"

#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "platform/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIRoot.h"

TOYCLAW_REGISTER(GrownupsPanel);

void GrownupsPanel::Describe(Description<GrownupsPanel>& d) {
    d.Field("effectsSteps", &GrownupsPanel::effectsSteps);
    d.Field("musicSteps", &GrownupsPanel::musicSteps);
    d.Field("effectsRing", &GrownupsPanel::effectsRing);
    d.Field("musicRing", &GrownupsPanel::musicRing);
    d.Field("muteSwitch", &GrownupsPanel::muteSwitch);
    d.Field("muteOn", &GrownupsPanel::muteOn);
    d.Field("muteOff", &GrownupsPanel::muteOff);
    d.Field("startOverButton", &GrownupsPanel::startOverButton);
    d.Field("aboutButton", &GrownupsPanel::aboutButton);
    d.Field("closeButton", &GrownupsPanel::closeButton);
    d.Field("backButton", &GrownupsPanel::backButton);
    d.Field("mainPage", &GrownupsPanel::mainPage);
    d.Field("aboutPage", &GrownupsPanel::aboutPage);
    d.Field("title", &GrownupsPanel::title);
    d.Field("warning", &GrownupsPanel::warning);
    d.Operation("ToggleMute", &GrownupsPanel::ToggleMute);
    d.Operation("AskStartOver", &GrownupsPanel::AskStartOver);
    d.Operation("ShowAbout", &GrownupsPanel::ShowAbout);
    d.Operation("ShowMain", &GrownupsPanel::ShowMain);
    d.Operation("Close", &GrownupsPanel::Close);
    d.Uses(AssetKind::Clip, kTap);
    d.Uses(AssetKind::Clip, kStepSound);
    d.Uses(AssetKind::Scene, "title");
}

GrownupsPanel* GrownupsPanel::Find(Runtime& rt) {
    auto panels = rt.world().FindObjectsOfType<GrownupsPanel>();
    return panels.empty() ? nullptr : panels.front();
}

GrownupsPanel* GrownupsPanel::Open(Runtime& rt) {
    // A second call gets the panel already there, so two panels never compete for the clock.
    if (GrownupsPanel* open = Find(rt)) return open;
    UIRoot* root = nullptr;
    // The loop has no break: if several roots carry this name, the last one found is used.
    for (UIRoot* r : rt.world().FindObjectsOfType<UIRoot>())
        if (r->gameObject().name() == "UI Root") root = r;
    auto t = rt.loader().LoadTemplate(kTemplate);
    if (!root || !t) {
        // The root is judged first, so when both are absent the warning names "UI Root".
        App::LogWarning(std::string("GrownupsPanel: no ") + (root ? kTemplate : "UI Root"));
        return nullptr;
    }
    GameObject* panel = rt.Instantiate(*t, &root->transform());
    return panel ? panel->GetComponentInChildren<GrownupsPanel>(true) : nullptr;
}

void GrownupsPanel::Awake() {
    // A scene change closes the panel (and OnDestroy gives time back).
    MgrLevel::RegisterExitDialog(&gameObject());
}

// Gives one button its action. An empty reference is skipped, so a template may leave a button
// out, and the weak check on self covers a tap that arrives after the panel is gone.
void GrownupsPanel::Bind(const Ref<GameObject>& button, void (GrownupsPanel::*action)()) {
    if (!button) return;
    Ref<GrownupsPanel> self(this);
    UIEventListener::Get(*button).onClick = [self, action](GameObject&) {
        if (self) (self.get()->*action)();
    };
}

void GrownupsPanel::Start() {
    // The clock stops here and holdsTime_ records that this panel stopped it; OnDestroy gives time
    // back only if the flag is still set.
    runtime().clock().SetTimeScale(0);
    holdsTime_ = true;
    Ref<GrownupsPanel> self(this);
    // Each row pairs a pointer to the member list with its kind of sound, so one loop wires both
    // volumes without copying the lists.
    for (auto row : {std::pair{&effectsSteps, SoundKind::Effects}, std::pair{&musicSteps, SoundKind::Music}}) {
        auto* steps = row.first;
        const SoundKind kind = row.second;  // a plain copy: lambdas may not capture a structured binding
        for (size_t i = 0; i < steps->size(); ++i) {
            if (!(*steps)[i]) continue;
            // The place in the list is the volume step itself, so the order of the buttons
            // matters. An empty entry is skipped without shifting the others: with entry 1
            // missing, entry 2 still chooses step 2.
            int step = static_cast<int>(i);
            UIEventListener::Get(*(*steps)[i]).onClick = [self, kind, step](GameObject&) {
                if (self) self->ChooseStep(kind, step);
            };
        }
    }
    Bind(muteSwitch, &GrownupsPanel::ToggleMute);
    Bind(startOverButton, &GrownupsPanel::AskStartOver);
    Bind(aboutButton, &GrownupsPanel::ShowAbout);
    Bind(backButton, &GrownupsPanel::ShowMain);
    Bind(closeButton, &GrownupsPanel::Close);
    // Last, since it also refreshes the rings and the mute switch from the current sound settings.
    ShowMain();
}

void GrownupsPanel::Update() {
    // The M key changes the mute behind the panel's back.
    if (App::Audio()->IsMuted() != shownMuted_) Refresh();
}

void GrownupsPanel::OnDestroy() {
    // For a panel removed by something other than Close. After Close the flag is down, so a time
    // scale set by someone else in the meantime is left alone.
    if (holdsTime_) runtime().clock().SetTimeScale(1);
}

// Draws the panel from the sound manager's state and changes nothing there, so it may be called at
// any time.
void GrownupsPanel::Refresh() {
    MgrAudio* audio = App::Audio();
    for (auto [steps, ring, kind] : {std::tuple{&effectsSteps, effectsRing, SoundKind::Effects},
                                     std::tuple{&musicSteps, musicRing, SoundKind::Music}}) {
        // A negative step would become a huge number here and fail the bound check below, leaving
        // the ring where it is.
        size_t chosen = static_cast<size_t>(audio->VolumeStep(kind));
        // Local positions are copied, so the ring and the steps need parents with the same frame
        // for the ring to land on the step.
        if (ring && chosen < steps->size() && (*steps)[chosen])
            ring->SetLocalPosition((*steps)[chosen]->transform().localPosition());
    }
    // Update compares against this copy, so storing it here is what stops Update from refreshing
    // again on the next frame.
    shownMuted_ = audio->IsMuted();
    if (muteOn) muteOn->SetActive(shownMuted_);
    if (muteOff) muteOff->SetActive(!shownMuted_);
}

void GrownupsPanel::ChooseStep(SoundKind kind, int step) {
    if (closed_) return;
    App::Audio()->SetVolumeStep(kind, step);
    // The step is heard: an effect at the effects' new level, the music plays on at its own.
    App::Audio()->PlayOneShot(kStepSound);
    Refresh();
}

void GrownupsPanel::ToggleMute() {
    if (closed_) return;
    MgrAudio* audio = App::Audio();
    audio->SetMuted(!audio->IsMuted());
    audio->PlayOneShot(kTap);
    Refresh();
}

// Asks the gate a second time before anything is cleared. asking_ keeps a double tap from opening
// two gates; a cancel lowers it again, while a pass leaves it up because the panel closes anyway.
void GrownupsPanel::AskStartOver() {
    if (closed_ || asking_) return;
    asking_ = true;
    App::Audio()->PlayOneShot(kTap);
    // The warning goes up before the gate is asked for, so both the cancel action and the failure
    // branch have to take it down.
    Warn(true);
    Ref<GrownupsPanel> self(this);
    GameObject* gate = App::Template()->ShowParentalGate(
        [self] {
            if (self) self->StartOver();
        },
        [self] {
            if (!self) return;
            self->asking_ = false;
            self->Warn(false);
        });
    if (!gate) {
        // No gate, no start over: nothing past the panel is cleared unasked.
        asking_ = false;
        Warn(false);
    }
}

void GrownupsPanel::Warn(bool shown) {
    if (warning) warning->SetActive(shown);
    if (title) title->SetActive(!shown);
}

void GrownupsPanel::StartOver() {
    GameData::StartOver();
    App::Log("StartOver");
    // Closing first sets the time scale back to 1 before the scene change with its fade begins.
    Close();
    // The road from the title again, as on a first launch.
    App::Level()->LoadScene("title", 0, LoadMode::LoadingCacheStreamFadeAsync);
}

void GrownupsPanel::ShowAbout() {
    if (closed_) return;
    App::Audio()->PlayOneShot(kTap);
    if (mainPage) mainPage->SetActive(false);
    if (aboutPage) aboutPage->SetActive(true);
}

void GrownupsPanel::ShowMain() {
    if (closed_) return;
    // The tap sounds only on the way back from the about page; with that page hidden, the first
    // call from Start is silent.
    if (holdsTime_ && aboutPage && aboutPage->activeSelf()) App::Audio()->PlayOneShot(kTap);
    if (aboutPage) aboutPage->SetActive(false);
    if (mainPage) mainPage->SetActive(true);
    Warn(false);
    Refresh();
}

void GrownupsPanel::Close() {
    if (closed_) return;
    // Raised before anything else, so a further tap on any button of the panel does nothing while
    // it is being removed.
    closed_ = true;
    App::Audio()->PlayOneShot(kTap);
    // Cleared along with giving time back, so the OnDestroy that follows does not set the scale a
    // second time.
    holdsTime_ = false;
    runtime().clock().SetTimeScale(1);
    world().Destroy(&gameObject());
}
