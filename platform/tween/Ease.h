#pragma once
// Penner's easing curves, and the Flash family, as the common value-tween libraries define
// them. A curve maps the time within a tween to the eased fraction of the change.
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};
TOYCLAW_ENUM_NAMES(Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
                   "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint",
                   "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic",
                   "OutElastic", "InOutElastic", "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce",
                   "InOutBounce", "Flash", "InFlash", "OutFlash", "InOutFlash")

// Back's overshoot; Elastic's amplitude; for Flash, the number of flashes.
constexpr float kDefaultEaseOvershoot = 1.70158f;
// Elastic's period in seconds (0: 0.3 of the duration); for Flash, how the flashes weigh
// towards the end (0: all equal, > 0: they fade, < 0: they grow).
constexpr float kDefaultEasePeriod = 0.0f;

// The eased fraction at `time` seconds into a tween of `duration` seconds.
float EvaluateEase(Ease ease, float time, float duration, float overshoot = kDefaultEaseOvershoot,
                   float period = kDefaultEasePeriod);
// The same on normalised time t in [0, 1].
inline float EvaluateEase(Ease ease, float t) { return EvaluateEase(ease, t, 1.0f); }
