/*
 * Maps elapsed time to the progress of a tween, usually from 0 to 1, though the back and elastic
 * curves may leave that range. EvaluateEase clamps the time and picks the formula; the bounce,
 * elastic and flash kinds share the helpers above it. `overshoot` and `period` change meaning with
 * the kind: overshoot is the pull of a back curve, the amplitude of an elastic one or the number
 * of flashes, and period is the length of an elastic wave or the weight of the flash fade. Nothing
 * is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace {

constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of the same steepness, shifted so that they meet at height 1. For t = 0.5 the
// second applies: t becomes about -0.045, and 7.5625 * t * t + 0.75 gives about 0.766.
float OutBounce(float time, float duration) {
    float t = time / duration;
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// The out curve mirrored in both time and value.
float InBounce(float time, float duration) { return 1 - OutBounce(duration - time, duration); }
float InOutBounce(float time, float duration) {
    if (time < duration * 0.5f) return InBounce(time * 2, duration) * 0.5f;
    return OutBounce(time * 2 - duration, duration) * 0.5f + 0.5f;
}

// Elastic's phase shift for an amplitude; amplitudes below 1 are raised to 1.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / kTwoPi * std::asin(1 / amplitude);
}

// The Flash family: `flashes` flashes over the duration, odd ones forward, even ones back.
// Each flash is one curve (linear, in, out or in-out) over its part of the duration.
struct FlashStep {
    int index;
    float duration;
    float dir;
    float time;  // within the step, 0..duration
};
FlashStep FlashStepAt(float time, float duration, float flashes) {
    FlashStep s;
    // With duration 1 and 4 flashes, time 0.3 gives ceil(1.2) = 2, the first way back. Its step
    // lasts 0.25 and `time` ends up as 0.2, so progress has dropped from 1 to 0.8. A time exactly
    // on a boundary belongs to the flash that is ending.
    s.index = static_cast<int>(std::ceil(time / duration * flashes));
    s.duration = duration / flashes;
    time -= s.duration * static_cast<float>(s.index - 1);
    s.dir = s.index % 2 != 0 ? 1.0f : -1.0f;
    if (s.dir < 0) time -= s.duration;
    s.time = time * s.dir;
    return s;
}
// Weighs the flashes by the period so they fade out (> 0) or grow (< 0).
float FlashWeighted(float flashes, float period, int index, float dir, float res) {
    float eased = 0, decimals = 0;
    // Odd counts use the previous step, so the last way back is not clamped.
    if (dir > 0 && static_cast<int>(flashes) % 2 == 0) ++index;
    else if (dir < 0 && static_cast<int>(flashes) % 2 != 0) ++index;
    if (period > 0) {
        float whole = std::trunc(flashes);
        decimals = flashes - whole;
        // For an odd whole count this gives 1, which lifts the last flash back to the end value: 3
        // flashes with period 1 finish at 1 + (0 - 1) * 1 + 1 = 1.
        if (std::fmod(whole, 2.0f) > 0) decimals = 1 - decimals;
        decimals = decimals * static_cast<float>(index) / flashes;
        eased = res * (flashes - static_cast<float>(index)) / flashes;
    } else if (period < 0) {
        period = -period;
        eased = res * static_cast<float>(index) / flashes;
    }
    res += (eased - res) * period + decimals;
    // The lift can pass the end value: 3 flashes with period 0.5 would finish at 1.5. A period of
    // 0 leaves `res` as it came.
    return res > 1 ? 1 : res;
}

}  // namespace

float EvaluateEase(Ease ease, float time, float duration, float overshoot, float period) {
    // A tween without length is at its end at once, which also keeps the divisions by duration
    // below from dividing by zero.
    if (duration <= 0) return 1;
    if (time < 0) time = 0;
    if (time > duration) time = duration;
    // FlashStepAt divides by the count, so it must not be zero. The comparison relies on the flash
    // kinds standing last in the enum.
    if (ease >= Ease::Flash && overshoot <= 0) overshoot = 1;  // a flash count below one means one
    float t = time / duration;
    switch (ease) {
        case Ease::Linear: return t;
        // The end is returned exactly, as the cosine of a rounded half pi is not quite 0.
        case Ease::InSine: return t >= 1 ? 1 : -std::cos(t * kHalfPi) + 1;
        case Ease::OutSine: return t >= 1 ? 1 : std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad:
            // The in-out kinds double t: the first half is the in curve at half height, the second
            // the out curve. For t = 0.75, t becomes 1.5 and then 0.5, and the result is -0.5 *
            // (0.5 * -1.5 - 1) = 0.875.
            t *= 2;
            if (t < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1; return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t;
            t -= 2;
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        // The power alone would start at 2^-10, about 0.001, so the start is given exactly; the
        // out curve needs the same at its end.
        case Ease::InExpo: return time == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return time == duration ? 1 : -std::pow(2.0f, -10 * t) + 1;
        case Ease::InOutExpo:
            if (time == 0) return 0;
            if (time == duration) return 1;
            t *= 2;
            if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
            return 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
        // The clamping above keeps t within 0..1, so the root is not taken of a negative number.
        case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case Ease::InElastic: {
            if (time == 0) return 0;
            if (t == 1) return 1;
            if (period == 0) period = duration * 0.3f;
            float s = ElasticShift(overshoot, period);
            // t now runs from -1 to 0. It is multiplied by duration inside the sine because period
            // and shift are in units of time.
            t -= 1;
            return -(overshoot * std::pow(2.0f, 10 * t) * std::sin((t * duration - s) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (time == 0) return 0;
            if (t == 1) return 1;
            if (period == 0) period = duration * 0.3f;
            float s = ElasticShift(overshoot, period);
            return overshoot * std::pow(2.0f, -10 * t) * std::sin((t * duration - s) * kTwoPi / period) + 1;
        }
        case Ease::InOutElastic: {
            if (time == 0) return 0;
            t *= 2;
            if (t == 2) return 1;
            if (period == 0) period = duration * (0.3f * 1.5f);
            float s = ElasticShift(overshoot, period);
            // t now runs from -1 to 1, and the two branches meet at 0.5 in the middle.
            t -= 1;
            if (t < 0)
                return -0.5f * (overshoot * std::pow(2.0f, 10 * t) * std::sin((t * duration - s) * kTwoPi / period));
            return overshoot * std::pow(2.0f, -10 * t) * std::sin((t * duration - s) * kTwoPi / period) * 0.5f + 1;
        }
        // Dips below 0 before rising: with overshoot 1 and t = 0.25 it gives 0.0625 * (0.5 - 1) =
        // -0.03125. An overshoot of 0 leaves a plain cubic.
        case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack: t -= 1; return t * t * ((overshoot + 1) * t + overshoot) + 1;
        case Ease::InOutBack: {
            float s = overshoot * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case Ease::InBounce: return InBounce(time, duration);
        case Ease::OutBounce: return OutBounce(time, duration);
        case Ease::InOutBounce: return InOutBounce(time, duration);
        case Ease::Flash: {
            FlashStep s = FlashStepAt(time, duration, overshoot);
            return FlashWeighted(overshoot, period, s.index, s.dir, s.time / s.duration);
        }
        case Ease::InFlash: {
            FlashStep s = FlashStepAt(time, duration, overshoot);
            float u = s.time / s.duration;
            return FlashWeighted(overshoot, period, s.index, s.dir, u * u);
        }
        case Ease::OutFlash: {
            FlashStep s = FlashStepAt(time, duration, overshoot);
            float u = s.time / s.duration;
            return FlashWeighted(overshoot, period, s.index, s.dir, -u * (u - 2));
        }
        case Ease::InOutFlash: {
            FlashStep s = FlashStepAt(time, duration, overshoot);
            // u runs from 0 to 2 over one flash, so 1 marks the middle, where the in half passes
            // to the out half.
            float u = s.time / (s.duration * 0.5f);
            float res = u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
            return FlashWeighted(overshoot, period, s.index, s.dir, res);
        }
    }
    // An enum value without a case falls back to linear progress.
    return t;
}
