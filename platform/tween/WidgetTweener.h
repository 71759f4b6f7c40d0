#pragma once
// The widget face of tweening: a component that drives one property of its own object from
// `from` to `to`, with a curve, a repeat style, a start delay and the choice of game or real
// time. It runs while it is enabled (a Once tweener disables itself at the end and raises
// onFinished). There is one per object and property kind: Begin finds or adds it.
#include "platform/objects/GameObject.h"
#include "platform/reflect/Event.h"
#include "platform/tween/TweenMethod.h"

class WidgetTweener : public Behaviour {
public:
    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    float duration = 1;
    float delay = 0;  // the start delay, seconds
    bool ignoreTimeScale = true;
    Event onFinished;

    static void Describe(Description<WidgetTweener>& d);

    // Finds or adds the tweener T of an object and restarts it from factor 0, forwards, Once,
    // enabled. The caller sets from and to.
    template <class T>
    static T* Begin(GameObject& object, float duration) {
        T* t = object.GetComponent<T>();
        if (!t) t = object.AddComponent<T>();
        t->Restart(duration);
        return t;
    }

    float tweenFactor() const { return factor_; }
    void SetTweenFactor(float f) { factor_ = mathf::Clamp01(f); }
    // +1 forwards, -1 backwards.
    int direction() const { return direction_; }

    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle() { Play(direction_ < 0); }
    // Back to the beginning of the current direction, and shows it; the start delay applies again.
    void ResetToBeginning();
    // Shows the property at a factor (0..1) through the curve.
    void Sample(float factor, bool finished);

    // Called by the TweenModule each frame while it is active and enabled.
    void Tick(uint64_t frame, double scaledDelta, double realDelta);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Sets the property at eased factor f (0 is from, 1 is to).
    virtual void OnUpdate(float f, bool finished) = 0;

private:
    void Restart(float newDuration);
    float factor_ = 0;
    int direction_ = 1;
    bool started_ = false;  // the start delay begins with the first step after a (re)start
    double delayLeft_ = 0;
    uint64_t steppedFrame_ = 0;  // the last frame it moved in
};
