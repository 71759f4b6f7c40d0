/*
 * Turns frame time into a factor from 0 to 1, bends it through the chosen curve and hands it to
 * the subclass's OnUpdate. Enabling registers the tweener with the TweenModule, whose frame step
 * calls Tick; disabling takes it out again. factor_ and direction_ keep the place in the run
 * between steps.
 */
#include "platform/tween/WidgetTweener.h"

#include <cmath>

#include "platform/Runtime.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenModule.h"

TOYCLAW_REGISTER(WidgetTweener);

namespace {
constexpr double kEnd = 1e-6;  // factors this close to an end are on it
}

float ApplyTweenMethod(TweenMethod method, float t) {
    t = mathf::Clamp01(t);
    switch (method) {
        case TweenMethod::Linear: return t;
        case TweenMethod::EaseIn: return 1 - std::sin(0.5f * kPi * (1 - t));
        case TweenMethod::EaseOut: return std::sin(0.5f * kPi * t);
        case TweenMethod::EaseInOut: return t - std::sin(2 * kPi * t) / (2 * kPi);
        case TweenMethod::BounceIn: return 1 - EvaluateEase(Ease::OutBounce, 1 - t);
        case TweenMethod::BounceOut: return EvaluateEase(Ease::OutBounce, t);
    }
    return t;
}

void WidgetTweener::Describe(Description<WidgetTweener>& d) {
    d.Field("method", &WidgetTweener::method);
    d.Field("style", &WidgetTweener::style);
    d.Field("duration", &WidgetTweener::duration);
    d.Field("delay", &WidgetTweener::delay);
    d.Field("ignoreTimeScale", &WidgetTweener::ignoreTimeScale);
    d.Event("onFinished", &WidgetTweener::onFinished);
    d.Operation("PlayForward", &WidgetTweener::PlayForward);
    d.Operation("PlayReverse", &WidgetTweener::PlayReverse);
    d.Operation("Play", &WidgetTweener::Play);
    d.Operation("Toggle", &WidgetTweener::Toggle);
    d.Operation("ResetToBeginning", &WidgetTweener::ResetToBeginning);
}

void WidgetTweener::Restart(float newDuration) {
    duration = newDuration;
    factor_ = 0;
    direction_ = 1;
    style = TweenStyle::Once;
    started_ = false;
    SetEnabled(true);  // already enabled and active means already registered
}

// Keeps factor_, so turning round at 0.3 runs back from 0.3 instead of jumping to an end.
void WidgetTweener::Play(bool forward) {
    direction_ = forward ? 1 : -1;
    if (!enabled()) SetEnabled(true);
}

void WidgetTweener::ResetToBeginning() {
    started_ = false;
    // Running backwards, the beginning is factor 1.
    factor_ = direction_ < 0 ? 1 : 0;
    Sample(factor_, false);
}

void WidgetTweener::Sample(float factor, bool finished) { OnUpdate(ApplyTweenMethod(method, factor), finished); }

void WidgetTweener::OnEnable() {
    if (gameObject().activeInHierarchy()) runtime().Module<TweenModule>().Register(this);
}

void WidgetTweener::OnDisable() {
    started_ = false;  // enabled again, it waits its start delay again
    // Unregister only empties the entry, so a tweener can disable itself inside its own Tick while
    // the module walks the list.
    if (auto* m = runtime().FindModule<TweenModule>()) m->Unregister(this);
}

void WidgetTweener::Tick(uint64_t frame, double scaledDelta, double realDelta) {
    // Started before the tweens' turn in a frame, it moves in that frame, as a wait started
    // with it counts that frame; restarted after its step (or by its own end), it waits for the next.
    if (frame == steppedFrame_) return;
    steppedFrame_ = frame;
    double delta = ignoreTimeScale ? realDelta : scaledDelta;
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= delta;
        if (delayLeft_ > kEnd) return;
        // A delay of 0.1 met by a step of 0.25 leaves -0.15, so 0.15 seconds go into the motion.
        delta = -delayLeft_;  // what is left of this step after the delay
        delayLeft_ = 0;
    }
    // A duration of 0 or less crosses the whole range in one step.
    double f = factor_ + (duration > 0 ? delta / duration : 1.0) * direction_;
    if (style == TweenStyle::Loop) {
        // Keeps the overshoot: 1.25 wraps to 0.25, and going backwards -0.25 wraps to 0.75.
        if (f > 1 + kEnd) f -= std::floor(f);
        else if (f < -kEnd) f -= std::floor(f);
    } else if (style == TweenStyle::PingPong) {
        if (f > 1 + kEnd) {
            // Reflects the overshoot at the end: 1.25 becomes 0.75, now heading back.
            f = 1 - (f - std::floor(f));
            direction_ = -direction_;
        } else if (f < -kEnd) {
            f = -f;
            f -= std::floor(f);
            direction_ = -direction_;
        }
    }
    // Rounding can leave a run at 0.9999999; snapping it to 1 lets the Once test below see the
    // end.
    if (std::fabs(f - 1) <= kEnd) f = 1;
    if (std::fabs(f) <= kEnd) f = 0;
    factor_ = static_cast<float>(f);
    if (style == TweenStyle::Once && (duration <= 0 || (direction_ > 0 && f >= 1) || (direction_ < 0 && f <= 0))) {
        factor_ = mathf::Clamp01(factor_);
        Sample(factor_, true);
        // Disabled before the event is raised, so a handler that plays or restarts this tweener
        // leaves it enabled.
        SetEnabled(false);
        onFinished.Invoke();
        return;
    }
    Sample(factor_, false);
}
