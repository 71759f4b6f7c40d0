#pragma once
// The curves and repeat styles of widget tweeners.
#include "platform/reflect/TypeRegistry.h"

// t is the normalised time 0..1; the curve gives the eased factor.
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
TOYCLAW_ENUM_NAMES(TweenMethod, "Linear", "EaseIn", "EaseOut", "EaseInOut", "BounceIn", "BounceOut")

// Once: to the end and stop. Loop: restart from the start. PingPong: forth and back forever.
enum class TweenStyle { Once, Loop, PingPong };
TOYCLAW_ENUM_NAMES(TweenStyle, "Once", "Loop", "PingPong")

// EaseIn 1 - sin(pi/2 (1 - t)), EaseOut sin(pi/2 t), EaseInOut t - sin(2 pi t) / (2 pi);
// BounceOut is the bouncing ball's curve (Penner's OutBounce), BounceIn its mirror.
float ApplyTweenMethod(TweenMethod method, float t);
