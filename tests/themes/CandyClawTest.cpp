// The candy claw on a claw hook: it grins down, gobbles a caught ball into its mouth (shrunk
// to 0.4, at (0, -1)) and rises 1.33 s after the decision, ball or not; a hot pimento ball
// makes it change at the catch and stay changed on the way up; it drools quietly while idle.
#include "tests/play/ClawFixture.h"

#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "themes/CandyClaw.h"
#include "themes/PimentoBall.h"

namespace {

using clawtest::ClawTest;

// The animations move no bones; only their names and lengths matter to the tests, which read what
// plays on track 0.
constexpr const char* kCandySkeleton = R"({"bones": [{"name": "root"}], "animations": {
    "idle": {"duration": 1}, "idle-wink": {"duration": 0.5}, "yawn": {"duration": 1}, "drool": {"duration": 1.2},
    "happy": {"duration": 0.6}, "catch": {"duration": 0.5}, "catch-change": {"duration": 0.5},
    "catch-change-up": {"duration": 0.8}}})";

// Adds a candy claw to the claw of the shared fixture and lets the hook drive it, so animations,
// sounds and the rise can be checked against the frame of the decision.
class CandyClawTest : public ClawTest {
protected:
    CandyClaw* candy = nullptr;
    SkeletonAnimation* character = nullptr;

    void SetUp() override {
        ClawTest::SetUp();
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("candy_test", kCandySkeleton));
        candy = clawObject->AddComponent<CandyClaw>();
        candy->_clawHook = hook;
        character = rt.world().CreateObject("Character", &clawObject->transform())->AddComponent<SkeletonAnimation>();
        character->skeletonName = "candy_test";
        character->Initialize();
        candy->clawAnim = character;
        // The claw is told of each phase only through these four events; without them the hook
        // would go down and up with the claw showing nothing.
        hook->clawIdle.AddListener([this] { candy->ClawIdle(); });
        hook->clawDownword.AddListener([this] { candy->ClawDownward(); });
        hook->clawCatchBall.AddListener([this] { candy->ClawCatch(); });
        hook->clawUpword.AddListener([this] { candy->ClawUpward(); });
        Frames(1);
    }
    // An empty string means that there is no state yet or that nothing plays.
    static std::string Current(SkeletonAnimation* a) {
        auto e = a->state() ? a->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(CandyClawTest, ACaughtBallIsGobbledSmallAndTheRiseStarts133SecondsAfterTheCatch) {
    CapsuleBall* ball = Ball("Ball", {0.0f, 2.1f});
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal) << "no start lock";
    EXPECT_EQ(Current(character), "idle");
    hook->StartHookDown();
    Frames(6);
    EXPECT_EQ(Current(character), "happy");
    FramesUntilDecided();
    ASSERT_EQ(candy->caughtBall.get(), ball);
    EXPECT_EQ(Current(character), "catch");
    EXPECT_EQ(Logged("audio clip : catch_dish"), 1);
    EXPECT_EQ(Logged("audio clip : empty_dish"), 0);
    // Frames are 0.02 s, and the ball is not yet taken after 14 of them but is after 16, so it is
    // taken between 0.28 and 0.32 s.
    Frames(14);  // 0.28 s: not taken yet
    EXPECT_NE(ball->transform().parent(), &clawObject->transform());
    Frames(2);
    EXPECT_EQ(ball->transform().parent(), &clawObject->transform());
    EXPECT_NEAR(ball->transform().localScale().x, 1, 1e-3f) << "the shrink waits 0.23 s";
    // 37 frames are 0.74 s, just over the 0.23 s wait plus 0.5 s of shrinking.
    Frames(12 + 25);  // 0.5 s of shrinking done
    EXPECT_NEAR(ball->transform().localScale().x, 0.4f, 1e-3f);
    EXPECT_NEAR(ball->transform().localPosition().y, -1, 1e-3f);
    EXPECT_NEAR(ball->transform().localPosition().x, 0, 1e-3f);
    // 65 frames since the decision give 1.30 s and two more give 1.34 s, which brackets the rise
    // at 1.33 s.
    Frames(12);  // 1.30 s after the catch
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(Current(character), "idle");
    // The claw has dropped its reference by the time it rises, though the ball still hangs under
    // it.
    EXPECT_FALSE(candy->caughtBall);
}

TEST_F(CandyClawTest, AnEmptyCatchSaysSoAndRisesAfter133Seconds) {
    hook->StartHookDown();
    FramesUntilDecided(400);
    EXPECT_EQ(Current(character), "catch");
    EXPECT_EQ(Logged("audio clip : empty_dish"), 1);
    EXPECT_EQ(Logged("audio clip : catch_dish"), 0);
    // The same 65 and 67 frames as with a ball, so the wait doesn't depend on what was caught.
    Frames(65);
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(Current(character), "idle");
}

TEST_F(CandyClawTest, APimentoBallShowsTheChangeAtTheCatchAndWhileRising) {
    CapsuleBall* prop = Ball("Pimento", {0.0f, 2.1f}, CapsuleKind::PropBall);
    auto* pimento = prop->gameObject().AddComponent<PimentoBall>();
    int props = 0;
    prop->propEvent.AddListener([&] { ++props; });
    // The pepper appears only because the prop event calls it; the first listener just counts how
    // often the event is raised.
    prop->propEvent.AddListener([pimento] { pimento->PimentoBallAppear(); });
    hook->StartHookDown();
    FramesUntilDecided();
    EXPECT_EQ(Current(character), "catch-change");
    // The ball is taken at about 0.3 s and the shrink waits 0.23 s, so the event is due at about
    // 0.53 s: not after 26 frames (0.52 s) but after 27 (0.54 s).
    Frames(26);  // 0.52 s: the shrink has not begun
    EXPECT_EQ(props, 0);
    Frames(1);
    EXPECT_EQ(props, 1) << "raised as the ball is gobbled";
    EXPECT_EQ(Logged("audio clip : anm_redpepper"), 1);
    // Now 68 frames, 1.36 s after the catch, so the rise has begun.
    Frames(41);
    ASSERT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(Current(character), "catch-change-up");
    // One second is longer than the 0.8 s animation, so it can only still be playing if it loops.
    Frames(50);
    EXPECT_EQ(Current(character), "catch-change-up") << "looping all the way up";
    EXPECT_EQ(props, 1);
    EXPECT_FALSE(candy->caughtBall);
}

TEST_F(CandyClawTest, IdleGesturesAreWinksYawnsAndQuietDrools) {
    int drools = 0, yawns = 0, winks = 0;
    std::string last;
    // 4000 frames are 80 s, which makes one gesture every 4 s.
    for (int i = 0; i < 50 * 80; ++i) {  // twenty gestures
        Frames(1);
        std::string now = Current(character);
        // Counts a gesture only when the animation changes. Two of the same kind in a row count
        // twice only if idle plays between them, so the total of 20 also shows that each gesture
        // returns to idle.
        if (now != last) {
            drools += now == "drool";
            yawns += now == "yawn";
            winks += now == "idle-wink";
            if (now == "drool") {
                // The yawns so far account for all the voice sounds logged, so neither this drool
                // nor an earlier wink added one.
                EXPECT_EQ(Logged("audio clip : wawa_"), yawns) << "a drool makes no sound";
            }
            last = now;
        }
    }
    EXPECT_GT(drools, 0);
    EXPECT_GT(yawns, 0);
    EXPECT_GT(winks, 0);
    EXPECT_EQ(drools + yawns + winks, 20);
    EXPECT_EQ(Logged("audio clip : wawa_tired"), yawns);
    EXPECT_EQ(Logged("audio clip : wawa_laugh"), 0);

    round->SetCanPlay(false);
    // 20 s would hold five more gestures if play were not stopped.
    Frames(50 * 20);
    EXPECT_EQ(Current(character), "idle") << "no gesture while a panel is open";
}

}  // namespace
