// The radiation ball: its middle water stays level however the ball turns; caught, it fizzes
// and shakes for 1 s, then bursts: its look goes, its bomb sparks are left in the scene for
// 3 s, and its blast pushes the balls around it for 0.1 s, the same way up whatever the
// ball's own rotation.
#include <gtest/gtest.h>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "themes/RadiationBall.h"

namespace {

// Builds a small physics scene in code: a floor, the radiation ball with its child objects, and
// one neighbour ball to be pushed. The raw pointers lead into the world that rt owns. GoogleTest
// makes a new fixture for each test, so nothing carries over between them.
class RadiationBallTest : public ::testing::Test {
protected:
    Runtime rt;
    RadiationBall* radiation = nullptr;
    GameObject *ball = nullptr, *look = nullptr, *blast = nullptr, *neighbour = nullptr;
    Transform* water = nullptr;
    ParticleSystem *smoke = nullptr, *bomb = nullptr;
    std::vector<std::string> logs;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        App::Instance();
        // The floor is 1 high and centred at y -0.5, so its top is at y 0. A ball of radius 0.5 at
        // y 0.5 therefore starts out just touching it.
        GameObject* floor = rt.world().CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        floor->AddComponent<BoxCollider2D>()->SetSize({20, 1});

        ball = rt.world().CreateObject("RadiationBall");
        ball->transform().SetPosition({0, 0.5f, 0});
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        look = rt.world().CreateObject("Ball", &ball->transform());
        water = &rt.world().CreateObject("MiddleWater", &look->transform())->transform();
        smoke = rt.world().CreateObject("Smoke", &ball->transform())->AddComponent<ParticleSystem>();
        // With playOnAwake off, finding the smoke or the bomb playing later shows that the ball's
        // reaction started it.
        smoke->playOnAwake = false;
        bomb = rt.world().CreateObject("Bomb", &ball->transform())->AddComponent<ParticleSystem>();
        bomb->playOnAwake = false;
        blast = rt.world().CreateObject("Blast", &ball->transform());
        auto* area = blast->AddComponent<CircleCollider2D>();
        // Radius 2 reaches past the neighbour's centre, 1.1 away. As a trigger used by the
        // effector, the area applies a force without acting as a solid obstacle.
        area->SetRadius(2);
        area->SetTrigger(true);
        area->usedByEffector = true;
        auto* push = blast->AddComponent<AreaEffector2D>();
        push->forceAngle = 90;  // up, from the blast's own rotation
        push->forceMagnitude = 150;
        // The references are wired before the first frame runs, so the component already has them
        // when it starts.
        radiation = ball->AddComponent<RadiationBall>();
        radiation->m_Ball = look;
        radiation->middleWater = water;
        radiation->smokeParticle = smoke;
        radiation->bombParticle = bomb;
        radiation->effector = blast;

        neighbour = rt.world().CreateObject("Neighbour");
        // The centres are 1.1 apart and the radii add up to 1.0. The gap of 0.1 keeps the shaking
        // ball from nudging the neighbour before the blast.
        neighbour->transform().SetPosition({1.1f, 0.5f, 0});
        neighbour->AddComponent<Rigidbody2D>();
        neighbour->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        Frames(1);
    }
    // A frame is 0.02 s, so 50 frames make 1 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(0.02);
    }
};

}  // namespace

TEST_F(RadiationBallTest, TheMiddleWaterKeepsAWorldRotationOfZero) {
    EXPECT_FALSE(blast->activeSelf()) << "the blast waits for the burst";
    ball->GetComponent<Rigidbody2D>()->SetAngularVelocity(200);
    for (int i = 0; i < 30; ++i) {
        // The water is checked after each frame, so a correction that lags behind the ball would
        // fail as well as one that is missing.
        Frames(1);
        EXPECT_NEAR(water->eulerAngles().z, 0, 1e-3f);
    }
    EXPECT_GT(std::fabs(ball->transform().eulerAngles().z), 5) << "while the ball itself turns";
}

TEST_F(RadiationBallTest, TheBurstShakesThenBlowsTheNeighboursAwayForATenthOfASecond) {
    Frames(25);  // everything at rest
    // Forces do not move a static body, so the ball stays put and what lifts the neighbour is the
    // blast.
    ball->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);  // held by the claw
    ball->transform().SetRotation(Quat::Euler({0, 0, 180}));  // upside down: the push must still go up
    Frames(1);
    radiation->RadiationBallDisapear();
    // No clip is loaded, so the complaint in the log is the evidence that the sound was asked for.
    EXPECT_EQ(logs.back(), "There is no this audio clip : anm_radiation");
    EXPECT_TRUE(smoke->isPlaying());
    float turned = 0;
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        // The remainder folds the difference into -180 to 180: an angle of 170 gives -10, which
        // counts as a turn of 10 degrees.
        turned = std::max(turned, std::fabs(std::remainder(ball->transform().eulerAngles().z - 180, 360.f)));
    }
    EXPECT_GT(turned, 5) << "it shakes";
    EXPECT_TRUE(look->activeSelf());
    EXPECT_NEAR(neighbour->transform().position().y, 0.5f, 0.02f);
    // 45 + 5 frames of 0.02 s bring the time since the trigger to 1 s.
    Frames(5);  // 1 s
    EXPECT_FALSE(look->activeSelf());
    EXPECT_TRUE(blast->activeSelf());
    // The push of 90 degrees is measured from the blast's own rotation. Had the blast inherited
    // the ball's 180 degrees, it would push down into the floor.
    EXPECT_NEAR(blast->transform().eulerAngles().z, 0, 1e-3f);
    EXPECT_TRUE(bomb->isPlaying());
    EXPECT_EQ(bomb->transform().parent(), nullptr) << "the sparks stay where it burst";
    Frames(5);
    EXPECT_FALSE(blast->activeSelf()) << "on for 0.1 s";
    EXPECT_GT(neighbour->GetComponent<Rigidbody2D>()->velocity().y, 1) << "blown upwards";
    Frames(20);
    EXPECT_GT(neighbour->transform().position().y, 0.8f);
    // 5 + 20 + 130 frames are 3.1 s after the burst. The search includes inactive objects, so
    // sparks that were merely hidden would still be found.
    Frames(130);
    EXPECT_EQ(rt.world().FindIncludingInactive("Bomb"), nullptr) << "gone 3 s after the burst";
}
