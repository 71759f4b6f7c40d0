/*
 * Moves one fish to a random spot near its leader's target. Follow picks the spot and SwimTo
 * waits, turns the fish and starts the tween; a new target replaces a swim still hesitating.
 */
#include "themes/FollowFish.h"

#include <cmath>

#include "platform/Runtime.h"
#include "platform/tween/TweenPosition.h"

TOYCLAW_REGISTER(FollowFish);

void FollowFish::Describe(Description<FollowFish>& d) {
    d.Field("moveRange", &FollowFish::moveRange);
    d.Field("baseScale", &FollowFish::baseScale);
}

// Read before any turn, since FacingScale may later make the X scale negative.
void FollowFish::Awake() { baseScale = transform().localScale().x; }

// With base 0.5, heading from x 0 to 2 gives -0.5 and to -2 gives 0.5; equal x counts as right.
Vec3 FollowFish::FacingScale(Vec3 from, Vec3 target, float base) {
    return target.x >= from.x ? Vec3{-base, base, 1} : Vec3{base, base, 1};
}

void FollowFish::Follow(Vec3 leaderTarget, float duration) {
    // The range is a spread either way: its sign does not matter.
    float rx = std::fabs(moveRange.x), ry = std::fabs(moveRange.y);
    Random& random = runtime().random();
    Vec3 target = leaderTarget + Vec3{random.Range(-rx, rx), random.Range(-ry, ry), 0};
    StopSequence("SwimTo");
    StartSequence("SwimTo", SwimTo(target, duration));
}

Sequence FollowFish::SwimTo(Vec3 target, float duration) {
    co_await Seconds(runtime().random().Range(kMinHesitate, kMaxHesitate));
    transform().SetLocalScale(FacingScale(transform().localPosition(), target, baseScale));
    auto* swim = WidgetTweener::Begin<TweenPosition>(gameObject(), duration);
    swim->ignoreTimeScale = false;
    swim->method = TweenMethod::Linear;
    // Read after the wait, so the swim starts where the fish is now.
    swim->from = transform().localPosition();
    swim->to = target;
}
