/*
 * Plays an endless demonstration of a sliding drag for each finger in `myFinger`. Show grows the
 * hands, hands the depth settings to their tweens and starts PlayLoop, and each pass ends in
 * ResetLoop so that the next one starts from the same pose. OnEnable restarts the loop if it
 * stopped while the hint was off, and Hide fades the pictures gathered in Awake.
 */
#include "menus/FingerGuideSlide.h"

#include "behaviours/MyTween.h"
#include "menus/GuideFinger.h"
#include "menus/GuideHint.h"
#include "platform/tween/TweenPosition.h"

TOYCLAW_REGISTER(FingerGuideSlide);

namespace {
constexpr const char* kLoop = "PlayLoop";
}

void FingerGuideSlide::Describe(Description<FingerGuideSlide>& d) {
    d.Field("length", &FingerGuideSlide::length);
    d.Field("depth", &FingerGuideSlide::depth);
    d.Field("duration", &FingerGuideSlide::duration);
    d.Field("myFinger", &FingerGuideSlide::myFinger);
    d.Operation("Show", &FingerGuideSlide::Show);
    d.Operation("Hide", &FingerGuideSlide::Hide);
}

void FingerGuideSlide::Awake() {
    pictures_ = GuideHint::Pictures(gameObject());
    for (const Ref<GuideFinger>& entry : myFinger) {
        GuideFinger* e = entry.get();
        if (!e) continue;
        // The hands start at zero size and grow in Show. ResetLoop leaves a hand's scale alone, so
        // they stay grown from pass to pass.
        if (e->hand) e->hand->transform().SetLocalScale({0, 0, 0});
        if (e->finger)
            if (Transform* parent = e->finger->transform().parent()) parent->SetLocalRotation(Quat::Identity());
    }
}

void FingerGuideSlide::OnEnable() {
    if (!shown_ || IsSequenceRunning(kLoop)) return;
    // A pass cut off half-way leaves hands moved and fingers shrunk, so the pose is put back
    // before the loop starts afresh.
    ResetLoop();
    StartSequence(kLoop, PlayLoop());
}

void FingerGuideSlide::Show() {
    // Guards on the running loop, so a repeated call does not restart a pass.
    if (IsSequenceRunning(kLoop)) return;
    shown_ = true;
    for (const Ref<GuideFinger>& entry : myFinger) {
        GuideFinger* e = entry.get();
        if (!e) continue;
        MyTween::ScaleTo(e->hand.get(), 0.5f, {1, 1, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
        if (TweenPosition* press = e->depthTween.get()) {
            press->to = {0, depth, 0};
            // The press lasts as long as the slide, because PlayLoop starts both together with
            // this same duration.
            press->duration = duration;
        }
    }
    StartSequence(kLoop, PlayLoop());
}

Sequence FingerGuideSlide::PlayLoop() {
    for (;;) {
        co_await Seconds(0.5);
        for (const Ref<GuideFinger>& e : myFinger)
            if (e) MyTween::ScaleTo(e->finger.get(), 0.2f, {0.85f, 0.85f, 0.85f});
        // Shorter than the finger's 0.2 second shrink, so the touch point appears while the finger
        // is still pressing.
        co_await Seconds(0.1);
        for (const Ref<GuideFinger>& e : myFinger)
            if (e) MyTween::ScaleTo(e->fingerPoint.get(), 0.2f, {1, 1, 1});
        co_await Seconds(0.3);
        for (size_t i = 0; i < myFinger.size(); ++i) {
            if (GuideFinger* e = myFinger[i].get()) {
                MyTween::MoveTo(e->hand.get(), duration, {length, 0, 0}, TweenMethod::EaseInOut, TweenStyle::Once);
                if (e->depthTween) e->depthTween->PlayForward();
            }
            // Each hand sets off 0.2 seconds after the one before. An empty entry still takes its
            // turn in the stagger.
            co_await Seconds(0.2);
        }
        // Counted from 0.2 seconds after the last hand set off, so its slide has time to finish
        // before the reset.
        co_await Seconds(duration);
        ResetLoop();
    }
}

// Undoes what a pass changes: the slide, the press depth, the finger's shrink to 0.85 and the
// touch point, which must be back at zero to grow again.
void FingerGuideSlide::ResetLoop() {
    for (const Ref<GuideFinger>& entry : myFinger) {
        GuideFinger* e = entry.get();
        if (!e) continue;
        if (e->hand) e->hand->transform().SetLocalPosition({0, 0, 0});
        if (e->depthTween) e->depthTween->ResetToBeginning();
        if (e->finger) e->finger->transform().SetLocalScale({1, 1, 1});
        if (e->fingerPoint) e->fingerPoint->transform().SetLocalScale({0, 0, 0});
    }
}

void FingerGuideSlide::Hide() { GuideHint::FadeOutAndRemove(gameObject(), pictures_, kFade); }
