/*
 * Sends a star flying when it is triggered and ends it at the first catchable ball it touches.
 * StarStrike starts the Strike sequence, which waits out the delay, gives the body its velocity
 * and starts the tween and a flying sound; after that the physics carries the star. The contact
 * starts Crash, which sets the sparkles free and destroys the star.
 */
#include "themes/ShootingStar.h"

#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/WidgetTweener.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"

namespace {
const std::vector<std::string> kFly{"fly_star1", "fly_star2"};
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
}  // namespace

// After the names above: registering describes the type, which lists them.
TOYCLAW_REGISTER(ShootingStar);

void ShootingStar::Describe(Description<ShootingStar>& d) {
    d.Field("delay", &ShootingStar::delay);
    d.Field("starVelocity", &ShootingStar::starVelocity);
    d.Field("starRigidBody", &ShootingStar::starRigidBody);
    d.Field("trailRend", &ShootingStar::trailRend);
    d.Field("starParticle", &ShootingStar::starParticle);
    d.Field("starTween", &ShootingStar::starTween);
    d.Operation("StarStrike", &ShootingStar::StarStrike);
    for (const auto& clip : kFly) d.Uses(AssetKind::Clip, clip.c_str());
    d.Uses(AssetKind::Clip, "crash_star");
}

void ShootingStar::StarStrike() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    StartSequence("Strike", Strike());
}

Sequence ShootingStar::Strike() {
    if (delay > 0) co_await Seconds(delay);
    if (starRigidBody) starRigidBody->SetVelocity(starVelocity);
    else App::LogWarning("ShootingStar " + transform().Path() + " has no starRigidBody: it stays put");
    if (trailRend) trailRend->sortingOrder = kTrailOrder;
    if (starTween) starTween->PlayForward();
    // The draw gives an index into kFly, 0 or 1 with two clips. Its bound follows the list, so a
    // clip added there is both drawn here and declared by Describe.
    const std::string& clip = kFly[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(kFly.size())))];
    if (MgrAudio* audio = App::Audio()) audio->PlayOneShot(clip, ThemeVolume(), 1);
}

void ShootingStar::OnTriggerEnter2D(Collider2D& other) {
    // The star lives on for kCrashDelay after its first contact and may touch more balls in that
    // time; the flag keeps those from starting a second crash.
    if (crashed_ || !other.gameObject().CompareTag(CapsuleBall::kCatchableTag)) return;
    crashed_ = true;
    StartSequence(Crash());
}

Sequence ShootingStar::Crash() {
    co_await Seconds(kCrashDelay);
    if (MgrAudio* audio = App::Audio()) audio->PlayOneShot("crash_star", 1, 1);
    if (ParticleSystem* sparkles = starParticle.get()) {
        // Detached before the star is destroyed, or the sparkles would vanish with it.
        sparkles->transform().SetParent(nullptr, true);
        sparkles->Play();
        runtime().world().Destroy(&sparkles->gameObject(), kSparkleLife);
    }
    // Kept as the last step, since it destroys the object this sequence runs on.
    runtime().world().Destroy(&gameObject());
}
