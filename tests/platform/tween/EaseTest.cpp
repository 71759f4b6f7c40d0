// The easing curves against reference formulas written out here from their usual published
// forms (not from the game's code), at both ends and at points between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenMethod.h"

namespace {

// Holds the float curves of EvaluateEase and ApplyTweenMethod to reference formulas worked in
// double. The Ref functions and small lambdas feed Cases(), which pairs each Ease with its
// reference, and the first test walks that table. The later tests cover what a table of default
// curves cannot: exact end values, explicit amplitude, period and flash count, and durations other
// than 1. RefOutBounce serves both the eases and the widget methods, so both are held to one
// bounce.
constexpr double kPiD = 3.14159265358979323846;

double Pow(double b, double e) { return std::pow(b, e); }

// Four parabolas of equal steepness; each branch shifts x to the lowest point of its arc and adds
// that point's height. Neighbouring arcs meet at 1: at x = 1/2.75 the first gives 1 and the second
// 0.25 + 0.75.
double RefOutBounce(double x) {
    const double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) { x -= 1.5 / d1; return n1 * x * x + 0.75; }
    if (x < 2.5 / d1) { x -= 2.25 / d1; return n1 * x * x + 0.9375; }
    x -= 2.625 / d1;
    return n1 * x * x + 0.984375;
}

// Elastic with amplitude a and period p (as fractions of the duration), Penner's form.
double RefInElastic(double t, double a, double p) {
    // The envelope is still 2^-10 at t = 0, so the formula alone would start slightly off 0.
    if (t == 0 || t == 1) return t;
    // The shift s makes a * sin(2 * pi * s / p) equal 1, which brings the curve to 1 at t = 1.
    // Below an amplitude of 1, asin(1 / a) has no real value, so a quarter period is used and the
    // amplitude is raised to 1 to match.
    double s = a < 1 ? p / 4 : p / (2 * kPiD) * std::asin(1 / a);
    if (a < 1) a = 1;
    return -(a * Pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPiD / p));
}
// Mirrors the in curve only when s is a quarter period. With an amplitude above 1 the two differ,
// so 1 - RefInElastic(1 - t) cannot replace this formula.
double RefOutElastic(double t, double a, double p) {
    // Here it is t = 1 that needs the shortcut, because a 2^-10 remnant of the wave is left there.
    if (t == 0 || t == 1) return t;
    double s = a < 1 ? p / 4 : p / (2 * kPiD) * std::asin(1 / a);
    if (a < 1) a = 1;
    return a * Pow(2, -10 * t) * std::sin((t - s) * 2 * kPiD / p) + 1;
}
double RefInOutElastic(double t, double a, double p) {
    if (t == 0 || t == 1) return t;
    double s = a < 1 ? p / 4 : p / (2 * kPiD) * std::asin(1 / a);
    if (a < 1) a = 1;
    // u runs from -1 to 1, so the wave grows up to the middle and decays after it. Both halves
    // give 0.5 at u = 0, since a * sin(-s * 2 * pi / p) is -1.
    double u = 2 * t - 1;
    if (u < 0) return -0.5 * a * Pow(2, 10 * u) * std::sin((u - s) * 2 * kPiD / p);
    return 0.5 * a * Pow(2, -10 * u) * std::sin((u - s) * 2 * kPiD / p) + 1;
}

// The Flash family as a wave of n flashes: odd flashes run 0 to 1, even ones 1 to 0, each
// shaped by a curve.
double RefFlash(double t, double n, const std::function<double(double)>& shape) {
    double phase = t * n;
    // Rounding up gives a whole phase to the flash that just ended, not to the next one. With n =
    // 3 and t = 1, k is 3 and u is 1, so the result is shape(1); with n = 2 the last flash is even
    // and the result is shape(0).
    double k = std::ceil(phase);
    if (k == 0) return 0;
    double u = phase - (k - 1);
    bool odd = std::fmod(k, 2.0) != 0;
    return shape(odd ? u : 1 - u);
}

struct EaseCase {
    Ease ease;
    std::function<double(double)> ref;
};

// c1 is the overshoot of the Back curves and also the default elastic amplitude and flash count.
// c3 = c1 + 1 makes InBack end on c3 - c1 = 1; c2 is the larger overshoot used for InOutBack.
const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;

std::vector<EaseCase> Cases() {
    // The factor 2^(n-1) makes the first half reach 0.5 at x = 0.5, where the second half takes
    // over. n is captured by value because the returned lambda outlives this call.
    auto inOutPow = [](double n) {
        return [n](double x) { return x < 0.5 ? Pow(2, n - 1) * Pow(x, n) : 1 - Pow(-2 * x + 2, n) / 2; };
    };
    // The shape bends each flash separately, not the curve as a whole. It is captured by copy,
    // since the table is used after Cases() has returned.
    auto flashShape = [](std::function<double(double)> shape) {
        return [shape](double t) { return RefFlash(t, c1, shape); };
    };
    auto quadIn = [](double u) { return u * u; };
    auto quadOut = [](double u) { return 1 - (1 - u) * (1 - u); };
    auto quadInOut = [](double u) { return u < 0.5 ? 2 * u * u : 1 - Pow(-2 * u + 2, 2) / 2; };
    return {
        {Ease::Linear, [](double x) { return x; }},
        {Ease::InSine, [](double x) { return 1 - std::cos(x * kPiD / 2); }},
        {Ease::OutSine, [](double x) { return std::sin(x * kPiD / 2); }},
        {Ease::InOutSine, [](double x) { return -(std::cos(kPiD * x) - 1) / 2; }},
        {Ease::InQuad, [](double x) { return x * x; }},
        {Ease::OutQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
        {Ease::InOutQuad, inOutPow(2)},
        {Ease::InCubic, [](double x) { return x * x * x; }},
        {Ease::OutCubic, [](double x) { return 1 - Pow(1 - x, 3); }},
        {Ease::InOutCubic, inOutPow(3)},
        {Ease::InQuart, [](double x) { return Pow(x, 4); }},
        {Ease::OutQuart, [](double x) { return 1 - Pow(1 - x, 4); }},
        {Ease::InOutQuart, inOutPow(4)},
        {Ease::InQuint, [](double x) { return Pow(x, 5); }},
        {Ease::OutQuint, [](double x) { return 1 - Pow(1 - x, 5); }},
        {Ease::InOutQuint, inOutPow(5)},
        {Ease::InExpo, [](double x) { return x == 0 ? 0 : Pow(2, 10 * x - 10); }},
        {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - Pow(2, -10 * x); }},
        {Ease::InOutExpo,
         [](double x) {
             // Without this the curve would start at 2^-10 / 2, about 0.0005, far outside the 1e-6
             // allowed at the ends.
             if (x == 0 || x == 1) return x;
             return x < 0.5 ? Pow(2, 20 * x - 10) / 2 : (2 - Pow(2, -20 * x + 10)) / 2;
         }},
        {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
        {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
        {Ease::InOutCirc,
         [](double x) {
             return x < 0.5 ? (1 - std::sqrt(1 - Pow(2 * x, 2))) / 2 : (std::sqrt(1 - Pow(-2 * x + 2, 2)) + 1) / 2;
         }},
        // The libraries' elastic defaults: amplitude 1.70158, period 0.3 (0.45 for in-out).
        {Ease::InElastic, [](double x) { return RefInElastic(x, c1, 0.3); }},
        {Ease::OutElastic, [](double x) { return RefOutElastic(x, c1, 0.3); }},
        {Ease::InOutElastic, [](double x) { return RefInOutElastic(x, c1, 0.45); }},
        {Ease::InBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
        {Ease::OutBack, [](double x) { return 1 + c3 * Pow(x - 1, 3) + c1 * Pow(x - 1, 2); }},
        {Ease::InOutBack,
         [](double x) {
             return x < 0.5 ? (Pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                            : (Pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
         }},
        {Ease::InBounce, [](double x) { return 1 - RefOutBounce(1 - x); }},
        {Ease::OutBounce, RefOutBounce},
        {Ease::InOutBounce,
         [](double x) { return x < 0.5 ? (1 - RefOutBounce(1 - 2 * x)) / 2 : (1 + RefOutBounce(2 * x - 1)) / 2; }},
        // With the default overshoot the Flash family makes 1.70158 flashes.
        {Ease::Flash, flashShape([](double u) { return u; })},
        {Ease::InFlash, flashShape(quadIn)},
        {Ease::OutFlash, flashShape(quadOut)},
        {Ease::InOutFlash, flashShape(quadInOut)},
    };
}

// Uses the enum value as an index, so the name list must follow the declaration order, with values
// counting up from 0.
std::string NameOf(Ease e) { return EnumNames(e)[static_cast<size_t>(e)]; }

}  // namespace

TEST(EaseTest, EveryCurveMatchesItsReferenceAtTheEndsAndBetween) {
    auto cases = Cases();
    // An ease added without a row in Cases() stops the test here. The Ease{} argument only selects
    // which enum's names are listed.
    ASSERT_EQ(cases.size(), EnumNames(Ease{}).size()) << "every ease has a reference";
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0, 1e-6);
        // The end is taken from the reference, not fixed at 1, because the default Flash curves
        // stop part way: 1.70158 flashes leave the second one 0.70158 through, so the linear one
        // ends at about 0.298.
        EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), c.ref(1.0), 1e-6);
        // These points reach all four arcs of the bounce and include 0.5, where the in-out curves
        // change formula. The tolerance is wider than at the ends.
        for (double t : {0.05, 0.1, 0.25, 0.3, 0.5, 0.6, 0.75, 0.9, 0.97})
            EXPECT_NEAR(EvaluateEase(c.ease, static_cast<float>(t)), c.ref(t), 2e-5) << "t=" << t;
    }
}

TEST(EaseTest, PennerCurvesEndExactlyOnOne) {
    // A finished tween must sit on its end value, not next to it.
    for (int i = 0; i < static_cast<int>(Ease::Flash); ++i) {
        // Covers the values below Ease::Flash, so the eases expected to end on 1 must be declared
        // before it. The comparisons are exact, with no tolerance for rounding.
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << NameOf(e);
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << NameOf(e);
    }
}

TEST(EaseTest, KnownValues) {
    // 0.5 lies on the second arc: 0.5 - 1.5 / 2.75 is about -0.04545, and 7.5625 times its square
    // plus 0.75 gives 0.765625. InBounce is 1 minus that.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBounce, 0.5f), 0.765625f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InBounce, 0.5f), 0.234375f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    // With the usual 1.70158, OutBack overshoots by about 10% at its peak.
    float peak = 0;
    // A step of 0.001 is fine enough, as the curve is flat around its peak near t = 0.58.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1, 1e-3);
}

TEST(EaseTest, ElasticWithAmplitudeBelowOneIsTheTextbookCurve) {
    // Amplitudes under 1 become 1, which gives the widely published closed forms.
    const double c4 = 2 * kPiD / 3, c5 = 2 * kPiD / 4.5;
    // The arguments after t are duration, amplitude and period. The expected curves have periods
    // 0.3 and 0.45, so a period of 0 must select those defaults. The 10.75 is 10 plus ten quarter
    // periods of 0.3; the 11.125 is 10 plus ten quarter periods of 0.45.
    for (double x : {0.1, 0.3, 0.5, 0.8}) {
        float t = static_cast<float>(x);
        EXPECT_NEAR(EvaluateEase(Ease::InElastic, t, 1, 0.5f, 0),
                    -Pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4), 2e-5);
        EXPECT_NEAR(EvaluateEase(Ease::OutElastic, t, 1, 0.5f, 0), Pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1,
                    2e-5);
        double io = x < 0.5 ? -(Pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                            : (Pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
        EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, t, 1, 0.5f, 0), io, 2e-5);
    }
}

// 1.2 of 4 is the same share as 0.3 of the default duration.
TEST(EaseTest, CurvesDependOnTimeOverDurationOnly) {
    // Elastic's default period is a share of the duration, so a 4 s tween has the same shape.
    for (Ease e : {Ease::OutElastic, Ease::InOutBack, Ease::InOutBounce, Ease::OutExpo})
        EXPECT_NEAR(EvaluateEase(e, 1.2f, 4.0f), EvaluateEase(e, 0.3f), 1e-5) << NameOf(e);
}

TEST(EaseTest, FlashCountsWholeFlashesAndWeighsThemByPeriod) {
    // Three flashes end on 1, two come back to 0.
    struct Row { Ease ease; float flashes; float t; double expected; };
    // For InFlash with 2 flashes at 0.75, the phase is 1.5: half way through the returning flash,
    // so 0.5 squared gives 0.25. InOutFlash with 3 at 1/12 has phase 0.25, and 2 * 0.25 * 0.25 is
    // 0.125.
    const Row rows[] = {
        {Ease::Flash, 3, 1.0f, 1.0},        {Ease::Flash, 2, 1.0f, 0.0},
        {Ease::Flash, 3, 1.0f / 3, 1.0},    {Ease::Flash, 3, 0.5f, 0.5},
        {Ease::Flash, 4, 0.125f, 0.5},      {Ease::InFlash, 2, 0.25f, 0.25},
        {Ease::InFlash, 2, 0.75f, 0.25},    {Ease::OutFlash, 2, 0.25f, 0.75},
        {Ease::OutFlash, 2, 0.75f, 0.75},   {Ease::InOutFlash, 3, 0.5f, 0.5},
        {Ease::InOutFlash, 3, 1.0f / 12, 0.125},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(EvaluateEase(r.ease, r.t, 1, r.flashes, 0), r.expected, 1e-5)
            << NameOf(r.ease) << " x" << r.flashes << " at " << r.t;
    // A positive period makes later flashes weaker: the second peak of 4 is lower than the first.
    float first = EvaluateEase(Ease::Flash, 0.25f, 1, 4, 1);
    // At 0.75 the phase is 3, the end of the third flash. That is the second peak, because even
    // flashes run back to 0.
    float third = EvaluateEase(Ease::Flash, 0.75f, 1, 4, 1);
    EXPECT_GT(first, third);
    // The weighting may dim the first peak but must not lift it above 1.
    EXPECT_LE(first, 1.0f);
}

TEST(EaseTest, WidgetMethodsFollowTheirFormulas) {
    const double pi = kPiD;
    struct Row { TweenMethod m; std::function<double(double)> f; };
    const Row rows[] = {
        {TweenMethod::Linear, [](double t) { return t; }},
        {TweenMethod::EaseIn, [pi](double t) { return 1 - std::sin(pi / 2 * (1 - t)); }},
        {TweenMethod::EaseOut, [pi](double t) { return std::sin(pi / 2 * t); }},
        {TweenMethod::EaseInOut, [pi](double t) { return t - std::sin(2 * pi * t) / (2 * pi); }},
        {TweenMethod::BounceIn, [](double t) { return 1 - RefOutBounce(1 - t); }},
        {TweenMethod::BounceOut, RefOutBounce},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(EnumNames(r.m)[static_cast<size_t>(r.m)]);
        for (double t : {0.0, 0.2, 0.5, 0.8, 1.0}) EXPECT_NEAR(ApplyTweenMethod(r.m, static_cast<float>(t)), r.f(t), 1e-6);
        // Checked against a literal 1, so an error in the reference formula cannot hide a wrong
        // end value.
        EXPECT_NEAR(ApplyTweenMethod(r.m, 1.0f), 1.0, 1e-6);
    }
    // The same value as Ease::OutBounce at 0.5 in KnownValues.
    EXPECT_FLOAT_EQ(ApplyTweenMethod(TweenMethod::BounceOut, 0.5f), 0.765625f);
}
