/*
 * Grows the hint from nothing and then starts the tweeners found on its parts. Show begins this
 * once, and OnEnable begins it again if the hint was switched off before the tweeners started.
 * shown_ and tapping_ mark how far it got, and the named sequence "PlayTweeners" keeps two runs
 * from overlapping. Hide fades the pictures gathered in Awake.
 */
#include "menus/FingerGuideClick.h"

#include "behaviours/MyTween.h"
#include "menus/GuideHint.h"
#include "platform/tween/TweenAlpha.h"
#include "platform/tween/TweenScale.h"

TOYCLAW_REGISTER(FingerGuideClick);

namespace {
// A part that is not set, or has no such tweener, is passed over, so a hint may lack any of them.
void PlayScale(GameObject* object) {
    if (!object) return;
    if (auto* t = object->GetComponent<TweenScale>()) t->PlayForward();
}
void PlayScaleAndAlpha(GameObject* object) {
    PlayScale(object);
    if (!object) return;
    if (auto* t = object->GetComponent<TweenAlpha>()) t->PlayForward();
}
}  // namespace

void FingerGuideClick::Describe(Description<FingerGuideClick>& d) {
    d.Field("finger", &FingerGuideClick::finger);
    d.Field("fingerPoint", &FingerGuideClick::fingerPoint);
    d.Field("circular1", &FingerGuideClick::circular1);
    d.Field("circular2", &FingerGuideClick::circular2);
    d.Operation("Show", &FingerGuideClick::Show);
    d.Operation("Hide", &FingerGuideClick::Hide);
}

void FingerGuideClick::Awake() {
    pictures_ = GuideHint::Pictures(gameObject());
    transform().SetLocalScale({0, 0, 0});
}

void FingerGuideClick::OnEnable() {
    // Nothing to resume before Show, once the tweeners have started, or while the sequence still
    // runs.
    if (!shown_ || tapping_ || IsSequenceRunning("PlayTweeners")) return;
    MyTween::ScaleTo(&gameObject(), kGrow, {1, 1, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
    StartSequence("PlayTweeners", PlayTweeners());
}

void FingerGuideClick::Show() {
    if (shown_) return;  // shown once: a second call would restart its taps mid-way
    shown_ = true;
    MyTween::ScaleTo(&gameObject(), kGrow, {1, 1, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
    StartSequence("PlayTweeners", PlayTweeners());
}

Sequence FingerGuideClick::PlayTweeners() {
    co_await Seconds(kGrow);
    // Set only after the growth has been waited out: a sequence cut short during it leaves this
    // false, and OnEnable then starts over.
    tapping_ = true;
    PlayScale(finger.get());
    PlayScaleAndAlpha(fingerPoint.get());
    PlayScaleAndAlpha(circular1.get());
    PlayScaleAndAlpha(circular2.get());
}

void FingerGuideClick::Hide() { GuideHint::FadeOutAndRemove(gameObject(), pictures_, 0.3f); }
