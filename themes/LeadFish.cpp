/*
 * Keeps a fish moving between random targets around its start position and passes every accepted
 * move to its followers. Wander draws moves until one lasts long enough, swims it, waits for its
 * end and draws again.
 */
#include "themes/LeadFish.h"

#include "platform/Runtime.h"
#include "platform/tween/TweenPosition.h"
#include "themes/FollowFish.h"

TOYCLAW_REGISTER(LeadFish);

void LeadFish::Describe(Description<LeadFish>& d) {
    d.Field("moveRange", &LeadFish::moveRange);
    d.Field("speedRange", &LeadFish::speedRange);
    d.Field("minTime", &LeadFish::minTime);
    d.Field("_FollowFish", &LeadFish::_FollowFish);
    d.Field("home", &LeadFish::home);
    d.Field("baseScale", &LeadFish::baseScale);
}

void LeadFish::Start() {
    home = transform().localPosition();
    baseScale = transform().localScale().x;
    StartSequence("Wander", Wander());
}

LeadFish::Move LeadFish::DrawMove(Vec3 from) {
    Random& random = runtime().random();
    // Targets are measured from home, not from the current position, so the fish does not drift
    // away over many moves.
    Vec3 target = home + Vec3{random.Range(-moveRange.x, moveRange.x), random.Range(-moveRange.y, moveRange.y), 0};
    float speed = random.Range(speedRange.x, speedRange.y);
    float distance = Vec2::Distance(from.xy(), target.xy());
    // A distance of 2 at speed 0.5 takes 4 s. A speed of zero or less gives 0, which a positive
    // minTime rejects, and avoids the division.
    return {target, speed > 0 ? distance / speed : 0};
}

Sequence LeadFish::Wander() {
    for (;;) {
        Vec3 from = transform().localPosition();
        Move move{};
        int draws = 0;
        for (;;) {
            move = DrawMove(from);
            if (move.duration >= minTime) break;
            // The fish stands still while it waits for the next frame, so from remains valid for
            // the new draws.
            if (++draws == kDrawsPerFrame) {
                draws = 0;
                co_await NextFrame();
            }
        }
        transform().SetLocalScale(FollowFish::FacingScale(from, move.target, baseScale));
        auto* swim = WidgetTweener::Begin<TweenPosition>(gameObject(), move.duration);
        swim->ignoreTimeScale = false;
        swim->method = TweenMethod::EaseInOut;
        swim->from = from;
        swim->to = move.target;
        // Followers get the same target and duration as the leader's own tween.
        for (auto& follower : _FollowFish)
            if (follower) follower->Follow(move.target, move.duration);
        co_await Seconds(move.duration);
    }
}
