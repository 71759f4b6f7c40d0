/*
 * Each property shortcut takes the same path: Present rejects a null object, Begin supplies the
 * tweener, the present value becomes from, the argument becomes to, and Finish applies the timing
 * settings. The short overloads forward to the long ones with a linear tween that runs once. Both
 * from and to have to be set before Finish, because an instant tween samples its end there.
 */
#include "behaviours/MyTween.h"

#include "platform/Runtime.h"

namespace {

// On a null object the shortcut returns null before any tweener is begun, so callers that keep the
// result must test it. The warning needs a current Runtime; without one the call fails silently.
bool Present(GameObject* object, const char* operation) {
    if (object) return true;
    if (auto* rt = Runtime::CurrentOrNull()) rt->log().Warning(std::string("MyTween.") + operation + ": no object");
    return false;
}

// The shared tail of every shortcut: an instant tween shows its end and stops; then the curve,
// style and delay, in game time.
template <class T>
T* Finish(T* tweener, float duration, TweenMethod method, TweenStyle style, float delay) {
    // An instant tween does not wait for its delay: with duration 0 and delay 2 the end value
    // shows during this call. The settings below are still written to the disabled tweener.
    if (duration <= 0) {
        tweener->Sample(1, true);
        tweener->SetEnabled(false);
    }
    tweener->method = method;
    tweener->style = style;
    tweener->delay = delay;
    // Set on every call because a reused tweener may still carry another caller's choice.
    tweener->ignoreTimeScale = false;
    return tweener;
}

}  // namespace

TweenPosition* MyTween::MoveTo(GameObject* object, float duration, Vec3 position, float delay) {
    // The TweenMethod argument selects the longer overload, so this does not call itself.
    return MoveTo(object, duration, position, TweenMethod::Linear, TweenStyle::Once, delay);
}

TweenPosition* MyTween::MoveTo(GameObject* object, float duration, Vec3 position, TweenMethod method,
                               TweenStyle style, float delay) {
    if (!Present(object, "MoveTo")) return nullptr;
    auto* t = WidgetTweener::Begin<TweenPosition>(*object, duration);
    t->from = t->value();
    t->to = position;
    return Finish(t, duration, method, style, delay);
}

TweenRotation* MyTween::RotateTo(GameObject* object, float duration, Quat rotation, float delay) {
    return RotateTo(object, duration, rotation, TweenMethod::Linear, TweenStyle::Once, delay);
}

TweenRotation* MyTween::RotateTo(GameObject* object, float duration, Quat rotation, TweenMethod method,
                                 TweenStyle style, float delay) {
    if (!Present(object, "RotateTo")) return nullptr;
    auto* t = WidgetTweener::Begin<TweenRotation>(*object, duration);
    t->from = t->value();
    // A quaternion keeps no count of full turns, so a target of 720 degrees ends up the same as no
    // turn.
    t->to = rotation.EulerAngles();
    return Finish(t, duration, method, style, delay);
}

TweenScale* MyTween::ScaleTo(GameObject* object, float duration, Vec3 scale, float delay) {
    return ScaleTo(object, duration, scale, TweenMethod::Linear, TweenStyle::Once, delay);
}

TweenScale* MyTween::ScaleTo(GameObject* object, float duration, Vec3 scale, TweenMethod method, TweenStyle style,
                             float delay) {
    if (!Present(object, "ScaleTo")) return nullptr;
    auto* t = WidgetTweener::Begin<TweenScale>(*object, duration);
    t->from = t->value();
    t->to = scale;
    return Finish(t, duration, method, style, delay);
}

TweenColor* MyTween::ColorTo(GameObject* object, float duration, Color color, float delay) {
    return ColorTo(object, duration, color, TweenMethod::Linear, TweenStyle::Once, delay);
}

TweenColor* MyTween::ColorTo(GameObject* object, float duration, Color color, TweenMethod method, TweenStyle style,
                             float delay) {
    if (!Present(object, "ColorTo")) return nullptr;
    auto* t = WidgetTweener::Begin<TweenColor>(*object, duration);
    t->from = t->value();
    t->to = color;
    return Finish(t, duration, method, style, delay);
}

TweenAlpha* MyTween::AlphaTo(GameObject* object, float duration, float alpha, float delay) {
    return AlphaTo(object, duration, alpha, TweenMethod::Linear, TweenStyle::Once, delay);
}

TweenAlpha* MyTween::AlphaTo(GameObject* object, float duration, float alpha, TweenMethod method, TweenStyle style,
                             float delay) {
    if (!Present(object, "AlphaTo")) return nullptr;
    auto* t = WidgetTweener::Begin<TweenAlpha>(*object, duration);
    t->from = t->value();
    t->to = alpha;
    return Finish(t, duration, method, style, delay);
}
