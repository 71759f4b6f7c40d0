#pragma once
// The grown-ups' panel, opened only past the parental gate: the effects and music volumes (off
// and three steps each), the mute switch (the M key's state), "start over" behind a second
// question of the gate, and a short page on what the game does not do. The game's time stands
// still while it is open, as behind the leave dialog.
#include <tuple>
#include <utility>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class Runtime;
enum class SoundKind;

class GrownupsPanel : public Behaviour {
public:
    std::vector<Ref<GameObject>> effectsSteps, musicSteps;  // step 0 (off) .. 3, in order
    Ref<Transform> effectsRing, musicRing;                   // drawn round the chosen step
    Ref<GameObject> muteSwitch, muteOn, muteOff;             // the switch and its two looks
    Ref<GameObject> startOverButton, aboutButton, closeButton, backButton;
    Ref<GameObject> mainPage, aboutPage, title, warning;  // the warning takes the title's place

    static constexpr const char* kTemplate = "Grownups/GrownupsPanel";
    static constexpr const char* kTap = "button_press";
    static constexpr const char* kStepSound = "button_click";  // heard at the new level

    // Puts the panel on the scene's interface root (null without one or without the template).
    static GrownupsPanel* Open(Runtime& rt);
    static GrownupsPanel* Find(Runtime& rt);

    static void Describe(Description<GrownupsPanel>& d);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChooseStep(SoundKind kind, int step);
    void ToggleMute();
    void AskStartOver();
    void ShowAbout();
    void ShowMain();
    void Close();

private:
    void Refresh();
    void Warn(bool shown);
    void StartOver();
    void Bind(const Ref<GameObject>& button, void (GrownupsPanel::*action)());
    bool holdsTime_ = false;
    bool closed_ = false;
    bool asking_ = false;
    bool shownMuted_ = false;
};
