/*
 * Turns the first tap that has a scene to go to into a scene change: PlayAgain latches pressed_,
 * gives the sound and the bounce, then hands scene name, delay and mode to the level manager.
 */
#include "menus/PlayAgainButton.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrTool.h"

TOYCLAW_REGISTER(PlayAgainButton);

namespace {
const char* const kTap = "button";
}  // namespace

void PlayAgainButton::Describe(Description<PlayAgainButton>& d) {
    d.Field("sceneName", &PlayAgainButton::sceneName).Names(AssetKind::Scene);
    d.Field("delay", &PlayAgainButton::delay);
    d.Field("loadMode", &PlayAgainButton::loadMode);
    d.Operation("PlayAgain", &PlayAgainButton::PlayAgain);
    d.Uses(AssetKind::Clip, kTap);
}

void PlayAgainButton::PlayAgain() {
    if (pressed_) return;
    // Checked before pressed_ is set, so a tap without a scene does not use up the button.
    if (sceneName.empty()) {
        App::LogWarning("PlayAgainButton: no scene to go to");
        return;
    }
    pressed_ = true;
    App::Audio()->PlayOneShot(kTap, 1, 1);
    App::Tool()->PressBounce(&gameObject(), 0);
    App::Level()->LoadScene(sceneName, delay, loadMode);
}
