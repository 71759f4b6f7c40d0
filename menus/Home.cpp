/*
 * Runs a button with two looks and two separate locks. isBusy is a short guard against early and
 * repeated taps, dropped by timers; isReady says whether the button may still be used and decides
 * which look is shown. A tap that passes both swaps the look through SetReady(false), sounds and
 * loads the next scene.
 */
#include "menus/Home.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrTool.h"
#include "platform/tween/TweenAlpha.h"
#include "platform/tween/TweenScale.h"
#include "platform/ui/UIEventListener.h"

TOYCLAW_REGISTER(Home);

namespace {
const char* const kPress = "button_press";
constexpr float kPressSeconds = 0.2f;
constexpr float kSwapSeconds = 0.3f;

void ScaleTo(GameObject& object, Vec3 to, float seconds) {
    auto* t = WidgetTweener::Begin<TweenScale>(object, seconds);
    // Starting from the present scale lets a new tween take over from an unfinished one without a
    // jump.
    t->from = object.transform().localScale();
    t->to = to;
}
void AlphaTo(GameObject& object, float to, float seconds) {
    auto* t = WidgetTweener::Begin<TweenAlpha>(object, seconds);
    t->from = t->value();
    t->to = to;
}
}  // namespace

void Home::Describe(Description<Home>& d) {
    d.Field("_LockSprite", &Home::_LockSprite);
    d.Field("_UnlockSprite", &Home::_UnlockSprite);
    d.Field("_NextLevel", &Home::_NextLevel).Names(AssetKind::Scene);
    d.Field("carouselDrag", &Home::carouselDrag);
    d.Field("isReady", &Home::isReady);
    d.Field("isBusy", &Home::isBusy);
    d.Operation("OnClick", &Home::OnClick);
    d.Operation("SetReady", &Home::SetReady);
    d.Uses(AssetKind::Clip, kPress);
}

void Home::Start() {
    // The pressed look starts at nothing, so the first SetReady(false) has something to grow from.
    if (_UnlockSprite) _UnlockSprite->transform().SetLocalScale(Vec3{0, 0, 0});
    Ref<Home> self(this);
    App::Tool()->DelayCall(kReadyAfter, [self] {
        // isBusy starts out true, so this is what first lets taps through: one at 0.5 s is
        // ignored, one at 1.5 s counts.
        if (self) self->isBusy = false;
    });
    auto& listener = UIEventListener::Get(gameObject());
    listener.onPress = [self](GameObject&, bool pressed) {
        if (self) self->OnPress(pressed);
    };
    listener.onClick = [self](GameObject&) {
        if (self) self->OnClick();
    };
}

bool Home::Ignored() const { return isBusy || (carouselDrag && carouselDrag->dragging()); }

void Home::OnPress(bool pressed) {
    if (Ignored()) return;
    // The look in use swells to 1.2 while held and returns to 1 on release; an empty reference
    // just skips the effect.
    if (Ref<GameObject> look = Shown()) {
        float s = pressed ? 1.2f : 1;
        ScaleTo(*look, Vec3{s, s, s}, kPressSeconds);
    }
}

void Home::OnClick() {
    if (Ignored()) return;
    // The guard goes up even if the button is already used; such a tap then ends at the isReady
    // check, with no sound and no load.
    isBusy = true;
    Ref<Home> self(this);
    App::Tool()->DelayCall(kClickGuard, [self] {
        if (self) self->isBusy = false;
    });
    if (!isReady) return;
    // Comes before the load, so further taps cannot ask for the scene again once the guard has
    // dropped.
    SetReady(false);
    App::Audio()->PlaySound(kPress, false, 1, 1);
    // With an empty name the button still sounds and shows as used, and stays so until
    // SetReady(true).
    if (_NextLevel.empty()) {
        App::LogWarning("Home: no scene to go to");
        return;
    }
    App::Level()->LoadScene(_NextLevel, kLoadDelay, LoadMode::LoadingCacheStreamFadeAsync);
}

void Home::SetReady(bool ready) {
    // Must be set before Shown() is called, which picks the look from it; `hidden` is then the
    // other of the two.
    isReady = ready;
    Ref<GameObject> shown = Shown();
    Ref<GameObject> hidden = ready ? _UnlockSprite : _LockSprite;
    if (shown) {
        shown->SetActive(true);
        ScaleTo(*shown, Vec3{1, 1, 1}, kSwapSeconds);
        AlphaTo(*shown, 1, kSwapSeconds);
        App::Tool()->PressBounce(shown.get(), kSwapSeconds);
    }
    if (hidden) {
        // The old look is shrunk and faded but stays active, so it can grow back from where it is.
        ScaleTo(*hidden, Vec3{0, 0, 0}, kSwapSeconds);
        AlphaTo(*hidden, 0, kSwapSeconds);
    }
}
