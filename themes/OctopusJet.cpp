/*
 * Sends one ink blot off its ball, lets it sit for a while and then removes it. The steps are
 * timed by a single sequence, which destroys its own object at the end, so a blot serves for one
 * jet.
 */
#include "themes/OctopusJet.h"

#include "platform/Runtime.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/TweenPosition.h"
#include "platform/tween/TweenScale.h"

TOYCLAW_REGISTER(OctopusJet);

void OctopusJet::Describe(Description<OctopusJet>& d) {
    d.Field("jetAnim", &OctopusJet::jetAnim);
    d.Field("targetPosition", &OctopusJet::targetPosition);
    d.Operation("Jet", &OctopusJet::Jet);
    d.Uses(AssetKind::Animation, "1-appear");
    d.Uses(AssetKind::Animation, "2-disappear");
}

void OctopusJet::Jet() {
    StopSequence("Jet");
    StartSequence("Jet", JetSequence());
}

Sequence OctopusJet::JetSequence() {
    co_await Seconds(kLeaveAfter);
    // Off the ball, which the claw carries away: the blot stays where it lands.
    transform().SetParent(nullptr, true);
    // The integer range leaves out its upper end, so the blot is turned by -50 to 40 degrees in
    // steps of 10.
    transform().SetLocalRotation(Quat::Euler(0, 0, 10.f * static_cast<float>(runtime().random().Range(-5, 5))));
    auto* shoot = WidgetTweener::Begin<TweenPosition>(gameObject(), kShootTime);
    shoot->ignoreTimeScale = false;
    shoot->method = TweenMethod::EaseIn;
    // Read after the parent is dropped: from then on local and world position are the same, which
    // is why targetPosition can be a world position.
    shoot->from = transform().localPosition();
    shoot->to = targetPosition;
    auto* grow = WidgetTweener::Begin<TweenScale>(gameObject(), kGrowTime);
    grow->ignoreTimeScale = false;
    grow->method = TweenMethod::EaseIn;
    grow->from = transform().localScale();
    grow->to = {2, 2, 1};
    if (jetAnim) jetAnim->SetAnimation(0, "1-appear", false);
    // The stay counts from the start of the shot, since neither tween is waited for. The flight
    // and the growing are over well before the shortest stay of 2.8 s.
    co_await Seconds(runtime().random().Range(kMinStay, kMaxStay));
    if (jetAnim) jetAnim->SetAnimation(0, "2-disappear", false);
    // The delayed removal leaves kFadeTime for the disappear animation to be seen.
    runtime().world().Destroy(&gameObject(), kFadeTime);
}
