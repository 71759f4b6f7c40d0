// The sand and magma prop balls' reactions to a catch: the sand fades out at once, the ball
// loses its own collider (the claw keeps nothing) and its sand falls free for 7 s; the magma
// ball steams (the steam outlives the ball for 3 s), sparkles and shrinks to nothing over
// 1.5 s at an even pace while it shakes.
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/MagmaBall.h"
#include "themes/SandBall.h"

namespace {

constexpr double kFrame = 0.02;

// References are written as paths from the scene root. The sand has a collider of its own, so the
// test can tell the ball's collider from those of its children. Both balls' particle systems wait
// to be started.
const char* kScene = R"({"objects": [
    {"name": "Claw", "children": [
      {"name": "SandBall", "components": [
         {"type": "CircleCollider2D", "radius": 0.5},
         {"type": "SandBall", "sandSprite": "Claw/SandBall/Sand", "sandParticle": "Claw/SandBall/Grains"}],
       "children": [
         {"name": "Sand", "components": [{"type": "SpriteRenderer"}, {"type": "CircleCollider2D", "radius": 0.2}]},
         {"name": "Grains", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false,
            "duration": 1, "rateOverTime": 30, "startLifetime": [1, 1]}]}]},
      {"name": "MagmaBall", "position": [2, 0], "components": [
         {"type": "CircleCollider2D", "radius": 0.5},
         {"type": "MagmaBall", "vapourParticle": "Claw/MagmaBall/Steam", "iceParticle": "Claw/MagmaBall/Sparks"}],
       "children": [
         {"name": "Steam", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false,
            "duration": 1, "rateOverTime": 30, "startLifetime": [1, 1]}]},
         {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false,
            "duration": 1, "rateOverTime": 30, "startLifetime": [1, 1]}]}]}]}]})";

// Loads both balls from the scene text on top of the shared framework fixture, then runs one frame
// so that the components have started before a test triggers a reaction.
class SandAndMagmaBallTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        // A failed load ends the set-up here, before a test could look up objects that do not
        // exist.
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "props.json", "e_06"));
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    // Runs whole frames until the clock reaches t. The 1e-9 absorbs rounding in the summed frame
    // times: a clock at 0.0999999999 counts as 0.1 and costs no extra frame.
    void Until(double t) {
        while (Now() < t - 1e-9) rt->Frame(kFrame);
    }
    GameObject* Find(const char* path) { return rt->world().FindIncludingInactive(path); }
};

}  // namespace

TEST_F(SandAndMagmaBallTest, TheSandBallFallsApartWithoutItsCollider) {
    GameObject* ball = Find("Claw/SandBall");
    // The pointers are fetched before the trigger because the grains then leave their parent, and
    // the path through the ball no longer leads to them.
    auto* sand = Find("Claw/SandBall/Sand")->GetComponent<SpriteRenderer>();
    auto* grains = Find("Claw/SandBall/Grains")->GetComponent<ParticleSystem>();
    double t0 = Now();
    ball->GetComponent<SandBall>()->BallComeApart();

    EXPECT_FALSE(ball->GetComponent<Collider2D>()->enabled());
    EXPECT_TRUE(Find("Claw/SandBall/Sand")->GetComponent<Collider2D>()->enabled()) << "only the ball's own";
    EXPECT_TRUE(Logged("audio clip : anm_sandball"));
    EXPECT_TRUE(grains->isPlaying());
    // With no parent, the grains are out of reach of whatever later happens to the ball or the
    // claw.
    EXPECT_EQ(grains->transform().parent(), nullptr) << "the sand falls free of the claw";

    // The fade is allowed 0.1 s, plus two frames for its start and its last step.
    Until(t0 + 0.1 + 2 * kFrame);
    EXPECT_NEAR(sand->color.a, 0.f, 1e-4f);
    // The two checks bracket the 7 s by one frame on either side. The grains are now at the scene
    // root, so their bare name finds them.
    Until(t0 + 7 - kFrame);
    EXPECT_NE(Find("Grains"), nullptr);
    Until(t0 + 7 + kFrame);
    EXPECT_EQ(Find("Grains"), nullptr);
}

TEST_F(SandAndMagmaBallTest, TheMagmaBallShrinksToNothingOverOneAndAHalfSecondsWhileItShakes) {
    GameObject* ball = Find("Claw/MagmaBall");
    auto* steam = Find("Claw/MagmaBall/Steam")->GetComponent<ParticleSystem>();
    auto* sparks = Find("Claw/MagmaBall/Sparks")->GetComponent<ParticleSystem>();
    double t0 = Now();
    ball->GetComponent<MagmaBall>()->MagmaBallDisapear();

    EXPECT_TRUE(Logged("audio clip : anm_magma_ball"));
    EXPECT_TRUE(steam->isPlaying());
    EXPECT_EQ(steam->transform().parent(), nullptr) << "the steam stays where it rose";
    EXPECT_TRUE(sparks->isPlaying());
    // Unlike the steam, the sparks stay attached and go with the ball.
    EXPECT_EQ(sparks->transform().parent(), &ball->transform());

    // Linear: half size half-way; shaken off its rest angle meanwhile; gone and still at the end.
    float largestTurn = 0;
    // 0.75 s is half of the 1.5 s shrink, so an even pace leaves a scale of 0.5. One frame changes
    // it by 0.02 / 1.5, about 0.013, and the tolerance of 0.03 covers about two frames.
    while (Now() < t0 + 0.75 - 1e-9) {
        rt->Frame(kFrame);
        float z = ball->transform().localEulerAngles().z;
        // Angles above 180 are read as negative turns: 350 becomes -10, a turn of 10 degrees
        // rather than 350.
        largestTurn = std::max(largestTurn, std::abs(z > 180 ? z - 360 : z));
    }
    EXPECT_NEAR(ball->transform().localScale().x, 0.5f, 0.03f);
    EXPECT_GT(largestTurn, 5.f);
    EXPECT_LE(largestTurn, 45.f + 1e-3f);
    Until(t0 + 1.5 + 2 * kFrame);
    EXPECT_NEAR(ball->transform().localScale().x, 0.f, 1e-4f);
    float z = ball->transform().localEulerAngles().z;
    // The same folding is needed at rest, where a tiny negative turn may read as almost 360.
    EXPECT_NEAR(std::abs(z > 180 ? z - 360 : z), 0.f, 1e-3f);
    // The steam is due to go 3 s after the trigger, well after the ball has shrunk away at 1.5 s.
    // It is checked one frame before and one frame after.
    Until(t0 + 3 - kFrame);
    EXPECT_NE(Find("Steam"), nullptr);
    Until(t0 + 3 + kFrame);
    EXPECT_EQ(Find("Steam"), nullptr);
}
