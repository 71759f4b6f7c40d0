// The shooting star: it sets off after its delay with its trail, tween and sound, and bursts
// on the first ball it touches (a ball still settling, with another tag, is flown through),
// leaving its sparkles behind for 2 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/TweenScale.h"
#include "play/CapsuleBall.h"
#include "themes/ShootingStar.h"

namespace {

// Each call to Frame advances the runtime by this step, so delay, flight and sparkle time are
// counted in whole frames: the 0.5 s delay is 25 of them, and the test looks just before and just
// after that moment.
constexpr double kFrame = 0.02;

class ShootingStarTest : public ::testing::Test {
protected:
    Runtime rt;
    std::vector<std::string> logs;
    ShootingStar* star = nullptr;
    Rigidbody2D* body = nullptr;
    TrailRenderer* trail = nullptr;
    ParticleSystem* sparkles = nullptr;
    TweenScale* tween = nullptr;

    // Star and balls share the row y = 2, and the star's parts start switched off, so whatever is
    // later found moving, enabled or emitting was set going by the star itself.
    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        App::Instance();
        GameObject* s = rt.world().CreateObject("Star");
        s->transform().SetPosition({-6, 2, 0});
        body = s->AddComponent<Rigidbody2D>();
        // With gravity the star would sink below the row of balls instead of flying level at its
        // starVelocity.
        body->SetGravityScale(0);
        auto* c = s->AddComponent<CircleCollider2D>();
        c->SetRadius(0.2f);
        c->SetTrigger(true);
        trail = s->AddComponent<TrailRenderer>();
        tween = s->AddComponent<TweenScale>();
        tween->from = {1, 1, 1};
        tween->to = {1.5f, 1.5f, 1};
        tween->SetEnabled(false);
        sparkles = rt.world().CreateObject("Sparkles", &s->transform())->AddComponent<ParticleSystem>();
        sparkles->playOnAwake = false;
        star = s->AddComponent<ShootingStar>();
        star->delay = 0.5f;
        star->starVelocity = {10, 0};
        star->starRigidBody = body;
        star->trailRend = trail;
        star->starParticle = sparkles;
        star->starTween = tween;
    }
    // The ball radius of 0.3 and the star's 0.2 meet when the centres are 0.5 apart: a ball at x =
    // -2 is touched at x = -2.5, which is 3.5 units or 0.35 s from the start at x = -6.
    GameObject* Ball(const std::string& name, float x, const std::string& tag) {
        GameObject* g = rt.world().CreateObject(name);
        g->transform().SetPosition({x, 2, 0});
        g->SetTag(tag);
        g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        g->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        return g;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, as plain truncation would drop one whenever the
        // quotient falls just below a whole number.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) rt.Frame(kFrame);
    }
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ShootingStarTest, ItSetsOffAfterItsDelayAndBurstsOnTheFirstBallOnly) {
    Ball("Settling", -4, "Untagged");
    Ball("First", -2, CapsuleBall::kCatchableTag);
    Ball("Second", -1.6f, CapsuleBall::kCatchableTag);  // reached before the first burst is over
    star->StarStrike();
    // 24 frames end at 0.48 s, short of the delay; the two frames that follow carry it to 0.52 s.
    Seconds(0.48);
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
    EXPECT_EQ(Logged("audio clip : fly_star"), 0);
    Seconds(0.04);
    EXPECT_EQ(body->velocity(), Vec2(10, 0));
    EXPECT_EQ(trail->sortingOrder, 59);
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(Logged("audio clip : fly_star"), 1);
    // By now the star is about 2 units along, level with the settling ball at x = -4, while the
    // first catchable ball is still out of reach.
    Seconds(0.2);
    EXPECT_NE(rt.world().Find("Star"), nullptr) << "flew through the settling ball";
    Seconds(0.3);  // touches the first ball 0.35 s after setting off
    EXPECT_EQ(rt.world().Find("Star"), nullptr);
    EXPECT_EQ(Logged("audio clip : crash_star"), 1);
    GameObject* left = rt.world().Find("Sparkles");
    ASSERT_NE(left, nullptr);
    // The sparkles began as a child of the star, so they have to be detached to outlive it.
    EXPECT_EQ(left->transform().parent(), nullptr);
    EXPECT_TRUE(sparkles->isEmitting());
    Seconds(1.9);
    EXPECT_NE(rt.world().Find("Sparkles"), nullptr);
    Seconds(0.2);
    EXPECT_EQ(rt.world().Find("Sparkles"), nullptr);
    // Still one crash in the whole log: the second ball, touched 0.04 s of flight after the first,
    // set off no burst of its own.
    EXPECT_EQ(Logged("audio clip : crash_star"), 1);
}

}  // namespace
