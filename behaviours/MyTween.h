#pragma once
// Shortcuts that tween one property of a scene object through its widget tweener (one per
// object and kind, reused) and return that tweener, so callers can keep or cancel it. They
// follow the game's time scale. A duration of 0 or less sets the end value at once and leaves
// the tweener disabled.
#include "platform/core/Math.h"
#include "platform/tween/TweenAlpha.h"
#include "platform/tween/TweenColor.h"
#include "platform/tween/TweenMethod.h"
#include "platform/tween/TweenPosition.h"
#include "platform/tween/TweenRotation.h"
#include "platform/tween/TweenScale.h"

class GameObject;

class MyTween {
public:
    // Local position.
    static TweenPosition* MoveTo(GameObject* object, float duration, Vec3 position, float delay = 0);
    static TweenPosition* MoveTo(GameObject* object, float duration, Vec3 position, TweenMethod method,
                                 TweenStyle style, float delay = 0);
    // Local rotation: the Euler angles of the current and the end rotation are interpolated.
    static TweenRotation* RotateTo(GameObject* object, float duration, Quat rotation, float delay = 0);
    static TweenRotation* RotateTo(GameObject* object, float duration, Quat rotation, TweenMethod method,
                                   TweenStyle style, float delay = 0);
    // Local scale.
    static TweenScale* ScaleTo(GameObject* object, float duration, Vec3 scale, float delay = 0);
    static TweenScale* ScaleTo(GameObject* object, float duration, Vec3 scale, TweenMethod method, TweenStyle style,
                               float delay = 0);
    // Colour of the object's widget or sprite.
    static TweenColor* ColorTo(GameObject* object, float duration, Color color, float delay = 0);
    static TweenColor* ColorTo(GameObject* object, float duration, Color color, TweenMethod method, TweenStyle style,
                               float delay = 0);
    // Alpha of the object's widget.
    static TweenAlpha* AlphaTo(GameObject* object, float duration, float alpha, float delay = 0);
    static TweenAlpha* AlphaTo(GameObject* object, float duration, float alpha, TweenMethod method,
                               TweenStyle style, float delay = 0);
};
