/*
 * Dresses one carousel machine from the save when the scene starts and decides what a tap on it
 * does. Start settles the look and sceneReady once, and later taps rely on that stored answer. A
 * tap passes the panel's state checks, then the panel's focus, and only then either rattles the
 * shutter or leaves for the machine's scene. On leaving, the panel is locked and the sounds, the
 * bounce and the load all run on the same one-second delay.
 */
#include "menus/ToyMachine.h"

#include "behaviours/MyTween.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "framework/MgrLevel.h"
#include "menus/SlideMachinePanel.h"
#include "platform/Runtime.h"
#include "platform/assets/Content.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UIEventListener.h"

TOYCLAW_REGISTER(ToyMachine);

namespace {
const char* const kClick = "catcher_click";
}  // namespace

void ToyMachine::Describe(Description<ToyMachine>& d) {
    d.Field("_slidePanel", &ToyMachine::_slidePanel);
    d.Field("toyKind", &ToyMachine::toyKind);
    d.Field("sceneSign", &ToyMachine::sceneSign);
    d.Field("backSprite", &ToyMachine::backSprite);
    d.Field("backgroundSprites", &ToyMachine::backgroundSprites).Names(AssetKind::Sprite);
    d.Field("shutter", &ToyMachine::shutter);
    d.Field("sceneReady", &ToyMachine::sceneReady);
    d.Operation("OnMachineClick", &ToyMachine::OnMachineClick);
    d.Uses(AssetKind::Clip, kClick);
    d.Uses(AssetKind::Clip, kNotYet);
    d.Uses(AssetKind::Clip, "amb_gameroom");
    d.Uses(AssetKind::Clip, "bgm_background");
}

// A scene file in the content is enough in every mode. The archive counts only when assets come
// from bundles: for "e_03" that is "StreamingAssets/e_03" followed by the bundle suffix.
// ToyPipeline asks the same question about its album scene.
bool ToyMachine::SceneIsBuilt(const std::string& scene) {
    Runtime& rt = Runtime::Current();
    if (rt.content().Exists(Content::ScenePath(scene))) return true;
    // Streamed games may carry the scene only in its archive.
    return App::AssetType() == AssetSource::Bundle &&
           rt.content().Exists("StreamingAssets/" + scene + MgrBundle::kSuffix);
}

void ToyMachine::Start() {
    int theme = GameData::GetSceneTheme(toyKind + "SceneTheme");
    // With three sprites, themes 0 to 2 pass, while 3 or -1 falls back to 0 with a warning. With
    // no sprites even 0 enters this branch, silently, and the empty check below then leaves the
    // renderer's sprite as it is.
    if (theme < 0 || theme >= static_cast<int>(backgroundSprites.size())) {
        // A kind with fewer looks than the stored theme (or none stored yet) shows its first.
        if (theme != 0) App::LogWarning("ToyMachine " + gameObject().name() + ": no background for theme " +
                                        std::to_string(theme) + "; the first");
        theme = 0;
    }
    if (SpriteRenderer* back = backSprite.get(); back && !backgroundSprites.empty())
        back->SetSprite(backgroundSprites[static_cast<size_t>(theme)]);
    sceneReady = SceneIsBuilt(SceneName());
    if (shutter) shutter->SetActive(!sceneReady);
    Ref<ToyMachine> self(this);
    UIEventListener::Get(gameObject()).onClick = [self](GameObject&) {
        if (self) self->OnMachineClick();
    };
}

void ToyMachine::OnMachineClick() {
    SlideMachinePanel* panel = _slidePanel.get();
    if (!panel || !panel->canSlide || panel->isTween) return;
    // The finger that dragged the carousel comes up over a machine: that was no tap.
    if (panel->_isFingerDraging) return;
    // sceneSign counts from 1 and the panel's index from 0, so machine 1 is passed as 0 and
    // machine 6 as 5. A false result ends the tap here; only a true one goes on to rattle or
    // enter.
    if (!panel->FocusMachine(&transform(), sceneSign - 1)) return;
    if (!sceneReady) {
        App::Audio()->PlayOneShot(kNotYet, 1, 1);
        StartSequence("Rattle", Rattle());
        return;
    }
    MgrAudio* audio = App::Audio();
    audio->PlaySound(kClick, false, 1, 1);
    // Both releases get the same delay as LoadScene below, so change them together through
    // kLoadDelay.
    audio->ReleaseSound("amb_gameroom", kLoadDelay, true);
    audio->ReleaseSound("bgm_background", kLoadDelay, true);
    panel->Lock();
    StartSequence(PlayPressBounce());
    App::Level()->LoadScene(SceneName(), kLoadDelay, LoadMode::LoadingCacheStreamFadeAsync);
    // Stores the zero-based index, the same number that FocusMachine was given.
    GameData::SetSelectSceneSign(sceneSign - 1);
}

// Each wait equals the length of the tween before it, so the tweens follow one another without
// overlapping. The waits add up to 0.33 s and the last tween takes 0.12 s more: 0.45 s in all,
// well inside the one-second load delay.
Sequence ToyMachine::PlayPressBounce() {
    GameObject* self = &gameObject();
    MyTween::ScaleTo(self, 0.08f, {1.1f, 0.9f, 0}, TweenMethod::EaseOut, TweenStyle::Once);
    co_await Seconds(0.08f);
    MyTween::ScaleTo(self, 0.15f, {0.94f, 1.04f, 0}, TweenMethod::EaseInOut, TweenStyle::Once);
    co_await Seconds(0.15f);
    MyTween::ScaleTo(self, 0.1f, {1.01f, 0.99f, 0}, TweenMethod::EaseInOut, TweenStyle::Once);
    co_await Seconds(0.1f);
    MyTween::ScaleTo(self, 0.12f, {1, 1, 0}, TweenMethod::EaseInOut, TweenStyle::Once);
}

Sequence ToyMachine::Rattle() {
    // The shutter shakes side to side a little and settles: closed, but friendly.
    Ref<GameObject> door = shutter;
    // The offsets are x positions to move to, not steps to add, and the last is 0, so the shutter
    // ends at x 0 whatever came before. Five moves of 0.06 s make 0.3 s.
    for (float dx : {0.12f, -0.1f, 0.07f, -0.04f, 0.f}) {
        // Tested again on every round, because the shutter can disappear while the sequence waits.
        if (!door) co_return;
        MyTween::MoveTo(door.get(), 0.06f, {dx, door->transform().localPosition().y, 0}, TweenMethod::EaseInOut,
                        TweenStyle::Once);
        co_await Seconds(0.06f);
    }
}
