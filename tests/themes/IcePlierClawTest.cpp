// The frosty pliers on a claw hook: a caught ball is cased in ice and the rise starts halfway
// through the catch; a caught prop ball goes off on the way up and drops back into the
// machine while the claw is still rising; the catch and clap sounds of the ice.
#include "tests/play/ClawFixture.h"

#include "platform/skeletal/SkeletonAnimation.h"
#include "themes/IcePlierClaw.h"

namespace {

using clawtest::ClawTest;

class IcePlierClawTest : public ClawTest {
protected:
    IcePlierClaw* pliers = nullptr;
    GameObject* arm = nullptr;

    void SetUp() override {
        ClawTest::SetUp();
        pliers = clawObject->AddComponent<IcePlierClaw>();
        pliers->_clawHook = hook;
        pliers->delayStartTime = 0;
        pliers->clawAnim = rt.world().CreateObject("Character", &clawObject->transform())->AddComponent<SkeletonAnimation>();
        arm = rt.world().CreateObject("Arm", &clawObject->transform());
        arm->SetActive(false);
        pliers->boxColliders.emplace_back(arm);
        hook->clawIdle.AddListener([this] { pliers->OnClawIdle(); });
        hook->clawDownword.AddListener([this] { pliers->OnClawDownward(); });
        hook->clawCatchBall.AddListener([this] { pliers->OnClawCatch(); });
        hook->clawUpword.AddListener([this] { pliers->OnClawUpward(); });
    }
    // A ball with its ice casing hidden, as the letter balls' templates have it.
    CapsuleBall* IcyBall(const std::string& name, CapsuleKind kind = CapsuleKind::ToyBall) {
        CapsuleBall* ball = Ball(name, {0.0f, 2.1f}, kind);
        GameObject* ice = rt.world().CreateObject("Ice", &ball->transform());
        ice->SetActive(false);
        ball->iceAnim = ice->AddComponent<SkeletonAnimation>();
        return ball;
    }
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(IcePlierClawTest, ACaughtBallIsCasedInIceAndTheRiseStartsHalfwayThroughTheCatch) {
    CapsuleBall* ball = IcyBall("Ball");
    Frames(2);
    hook->StartHookDown();
    Frames(6);
    EXPECT_TRUE(arm->activeSelf());
    FramesUntilDecided();
    EXPECT_EQ(Logged("audio clip : catch_frozen"), 1);
    EXPECT_EQ(Logged("audio clip : catch_alphabet"), 0);
    ASSERT_EQ(pliers->caughtBall.get(), ball);
    Frames(19);  // 0.38 s: still carried, not yet cased
    EXPECT_FALSE(ball->iceAnim->gameObject().activeSelf());
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_TRUE(ball->iceAnim->gameObject().activeSelf());
    EXPECT_EQ(Logged("ClawHookUpward"), 1) << "0.4 s after the catch";
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_EQ(pliers->caughtBall.get(), ball) << "the rise does not let go of the caught ball";
    EXPECT_NEAR(ball->transform().localPosition().y, -1.8f, 1e-4f);
    Frames(26);  // 0.52 s into the rise: the carry is over
    EXPECT_FALSE(pliers->caughtBall);
    EXPECT_EQ(ball->transform().parent(), &clawObject->transform()) << "a toy ball stays in the jaws";
    Frames(200);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(round->catchBallCount, 1);
    EXPECT_EQ(rt.world().Find("Ball"), nullptr);
}

TEST_F(IcePlierClawTest, ACaughtPropBallGoesOffAndDropsBackWhileTheClawRises) {
    CapsuleBall* prop = IcyBall("Prop", CapsuleKind::PropBall);
    int props = 0;
    prop->propEvent.AddListener([&] { ++props; });
    Frames(2);
    hook->StartHookDown();
    FramesUntilDecided();
    Frames(21);  // the rise began 0.4 s after the catch
    ASSERT_EQ(Logged("ClawHookUpward"), 1);
    float riseStartY = ClawY();
    Frames(23);  // 0.48 s into the rise
    EXPECT_EQ(props, 0);
    Frames(2);
    EXPECT_EQ(props, 1);
    EXPECT_EQ(prop->transform().parent(), &clawObject->transform());
    Frames(23);
    EXPECT_EQ(prop->transform().parent(), &clawObject->transform()) << "held 0.5 s after it went off";
    Frames(2);
    EXPECT_EQ(prop->transform().parent(), nullptr) << "dropped back into the machine";
    EXPECT_EQ(prop->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FALSE(pliers->caughtBall);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing) << "while the claw is still rising";
    EXPECT_GT(ClawY(), riseStartY);
    EXPECT_LT(ClawY(), 6.5f);
    Frames(200);
    EXPECT_EQ(props, 1);
    EXPECT_EQ(round->catchBallCount, 0) << "a prop ball opens no award";
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
}

TEST_F(IcePlierClawTest, AnEmptyCatchClinksAsThePliersDoAndRisesAfterFourTenths) {
    Frames(2);
    hook->StartHookDown();
    FramesUntilDecided(400);
    EXPECT_EQ(Logged("audio clip : catch_alphabet"), 1);
    EXPECT_EQ(Logged("audio clip : catch_frozen"), 0);
    Frames(19);
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
}

TEST_F(IcePlierClawTest, TheLaughsClapsAreTheIceClap) {
    pliers->Invoke("PlayClapAudio", 0);  // as the laugh gesture calls it, by name
    Frames(1);
    EXPECT_EQ(Logged("audio clip : clap_alphabet_ice"), 1);
    EXPECT_EQ(Logged("audio clip : clap_alphabet"), 1) << "no plain clap besides";
}
