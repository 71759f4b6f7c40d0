// The claw hook's cycle: steering at rest, the descent to the bottom or to the first contact,
// the choice of the nearest candidate, frozen balls and ice, the rise time from the descent's
// length, and the hand-over of the caught ball at the top.
#include "tests/play/ClawFixture.h"

#include <cmath>

using clawtest::ClawTest;

namespace {

// Runs a claw built in code through its drop cycle and checks where it stops, what it catches and
// when it is back at rest. A typical test places its balls, runs one frame, calls StartHookDown,
// steps until clawCatchBall is raised and then reads the decision. The rise does not follow by
// itself: the test calls StartHookUp, and a caught ball reaches GameManage shortly before the claw
// is idle again. Times are counted in frames of 0.02 s, so 50 frames make one second.
class ClawHookTest : public ClawTest {};

}  // namespace

TEST_F(ClawHookTest, SteeringPushesSidewaysOnlyWhileTheClawMayMove) {
    Frames(1);
    EXPECT_TRUE(hook->canMove);
    hook->SteerRight();
    EXPECT_EQ(hook->clawHookState, ClawHookState::RightMove);
    Frames(25);
    float right = clawObject->transform().position().x;
    EXPECT_GT(right, 0.05f);
    hook->SteerLeft();
    Frames(60);
    EXPECT_LT(clawObject->transform().position().x, right);

    hook->canMove = false;
    hook->SteerRight();
    Frames(30);  // the drag brakes what is left of the push
    float x = clawObject->transform().position().x;
    // Takes away whatever speed the drag has left over, so that a sideways move in the next 20
    // frames could come just from the steering that canMove should block.
    hook->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    Frames(20);
    EXPECT_NEAR(clawObject->transform().position().x, x, 1e-4f);
}

TEST_F(ClawHookTest, TheStartHoldKeepsTheClawAndNeverFreesADrop) {
    Frames(1);
    hook->HoldStart();
    // A hold shows the same Clawing state as a drop, so the state alone cannot tell a release
    // whether it may free the claw; startHeld marks the hold.
    EXPECT_TRUE(hook->startHeld);
    hook->SteerLeft();
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    hook->StopSteering();
    hook->ReleaseStart();
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal) << "the stick was let go meanwhile";
    hook->ReleaseStart();
    hook->SteerRight();
    hook->ReleaseStart();
    EXPECT_EQ(hook->clawHookState, ClawHookState::RightMove) << "a release without a hold changes nothing";

    // A hold that comes during a drop, or that a drop overtakes, is no hold.
    hook->StopSteering();
    hook->StartHookDown();
    hook->HoldStart();
    EXPECT_FALSE(hook->startHeld);
    hook->ReleaseStart();
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    FramesUntilDecided();
    hook->StartHookUp();
    // 160 frames are 3.2 s, longer than the 3 s rise from the bottom, so the claw is at rest again
    // and the next hold really takes effect before the drop overtakes it.
    Frames(160);
    hook->HoldStart();
    hook->StartHookDown();
    Frames(2);
    hook->ReleaseStart();
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing) << "the drop goes on";
}

TEST_F(ClawHookTest, AnEmptyDropStopsAtTheBottomAndRisesIn3Seconds) {
    Frames(1);
    hook->StartHookDown();
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    EXPECT_FALSE(hook->canMove);
    int frames = FramesUntilDecided();
    EXPECT_EQ(hook->catchState, CatchState::CatchEmpty);
    EXPECT_EQ(catches, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(CountLogged("CatchBack"), 1);
    EXPECT_NEAR(ClawY(), -0.7f, 1e-3f);
    EXPECT_NEAR(frames, 5 + 90, 2);  // 0.1 s, then 7.2 units at 0.08 a step
    Frames(25);
    EXPECT_NEAR(ClawY(), -0.7f, 1e-3f) << "nothing happens until the rise is started";
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);

    hook->StartHookUp();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(CountLogged("ClawHookUpward"), 1);
    Frames(148);  // 2.96 s
    // The claw is back at its rest height by 2.96 s while clawIdle is still to come at 3 s, so the
    // height does not tell that the cycle has ended.
    EXPECT_NEAR(ClawY(), 6.5f, 1e-3f);
    EXPECT_EQ(idles, 0);
    Frames(3);
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(CountLogged("待机"), 1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(hook->catchState, CatchState::Normal);
    EXPECT_TRUE(hook->canMove);
    EXPECT_EQ(hook->riseDuration, 0);
    EXPECT_EQ(hook->GetComponent<Rigidbody2D>()->constraints(), RigidbodyConstraints2D::FreezeRotation);
    EXPECT_EQ(round->catchBallCount, 0) << "an empty catch hands nothing over";
}

TEST_F(ClawHookTest, TheNearestCandidateIsCaughtAndAShortDropRisesIn2Seconds) {
    // The nearer ball is the higher one: it enters the list first and touches first.
    CapsuleBall* nearer = Ball("Near", {0.1f, 2.2f});
    Ball("Far", {0.6f, 2.15f});
    Ball("OutsideTheBox", {-0.9f, 2.2f});
    Frames(1);
    hook->StartHookDown();
    FramesUntilDecided();
    EXPECT_EQ(hook->catchState, CatchState::CatchBall);
    EXPECT_EQ(hook->capsuleBallTran.get(), &nearer->transform());
    // The catch trigger reaches 1 unit to either side, so even the ball at -0.9 gets into the
    // list. Being listed is not enough to be caught: the next test drops on a lone ball that far
    // out and ends empty.
    ASSERT_EQ(hook->ballList.size(), 3u);
    EXPECT_EQ(hook->ballList[0].get(), &nearer->transform());
    EXPECT_EQ(CountLogged("CatchBall"), 1);
    // The strip's lower edge is 1.02 below the claw and the near ball's top is at 2.5, so they
    // meet once the claw is at 3.52 or lower. Steps of 0.08 from 6.5 first get there at 3.46. The
    // catch trigger's centre is then at 2.46, about 0.28 from Near and 0.68 from Far.
    float stopped = ClawY();
    EXPECT_NEAR(stopped, 3.5f, 0.1f) << "stops where it touched";
    EXPECT_LT(hook->riseDuration, 60);  // a descent of under 2 s of steps

    Frames(10);
    EXPECT_EQ(catches, 1) << "the first decision is final";
    hook->StartHookUp();
    Frames(89);  // 1.78 s: before the hand-over at 1.8 s
    EXPECT_EQ(round->catchBallCount, 0);
    Frames(2);
    EXPECT_EQ(round->catchBallCount, 1);
    EXPECT_FALSE(hook->capsuleBallTran);
    Frames(8);
    EXPECT_EQ(idles, 0);
    Frames(2);
    EXPECT_EQ(idles, 1) << "rise of 2 s";
    Frames(2);
    EXPECT_EQ(rt.world().Find("Near"), nullptr) << "the ball goes 0.2 s after the hand-over";
    EXPECT_NE(rt.world().Find("Far"), nullptr);
}

TEST_F(ClawHookTest, NoCandidateInTheBoxEndsTheDropEmptyWhereItTouched) {
    // Touches the detect strip, but lies 0.9 to the side of the catch trigger's centre.
    Ball("Aside", {0.9f, 2.0f});
    Frames(1);
    hook->StartHookDown();
    FramesUntilDecided();
    EXPECT_EQ(hook->catchState, CatchState::CatchEmpty);
    // CatchState::CatchEmpty covers several endings, and the log tells them apart: "CatchBack" for
    // reaching the bottom, "CatchEmpty" for a touch without a ball to take, and neither text for
    // ice.
    EXPECT_EQ(CountLogged("CatchEmpty"), 1);
    EXPECT_EQ(CountLogged("CatchBack"), 0);
    EXPECT_GT(ClawY(), 3);
    EXPECT_FALSE(hook->capsuleBallTran);
}

TEST_F(ClawHookTest, AFrozenBallEndsTheDropEmpty) {
    CapsuleBall* frozen = Ball("Frozen", {0.0f, 2.1f});
    // The kinds test below catches unfrozen balls at this same spot, so the flag is what makes the
    // difference here.
    frozen->isFrozen = true;
    Frames(1);
    hook->StartHookDown();
    FramesUntilDecided();
    EXPECT_EQ(hook->catchState, CatchState::CatchEmpty);
    EXPECT_FALSE(hook->capsuleBallTran);
    EXPECT_EQ(hook->ballList.size(), 1u) << "a good candidate, still not caught";
    EXPECT_GT(ClawY(), 3);
}

TEST_F(ClawHookTest, IceInTheCatchTriggerEndsTheDropEmptyAndTheCandidatesStay) {
    Ball("Early", {0.7f, 3.1f});  // out of the detect strip's reach until the ice is met
    GameObject* ice = rt.world().CreateObject("IceTrigger");
    ice->transform().SetPosition({-0.6f, 2.9f, 0});
    ice->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    Frames(1);
    // The catch trigger's lower edge is 1.6 below the claw, the strip's 1.02. Going down, the claw
    // lists the ball (top 3.4) from height 5.0, meets the ice (top 3.0) from 4.6 and would touch
    // the ball with the strip from 4.42, so the ice comes first.
    hook->StartHookDown();
    FramesUntilDecided();
    EXPECT_EQ(hook->catchState, CatchState::CatchEmpty);
    EXPECT_EQ(hook->ballList.size(), 1u);
    EXPECT_FALSE(hook->capsuleBallTran);
    EXPECT_EQ(CountLogged("CatchEmpty"), 0) << "ice is no judgement";
    EXPECT_EQ(CountLogged("CatchBack"), 0);
    EXPECT_GT(ClawY(), 3) << "stopped at the ice, not at the bottom";
    EXPECT_EQ(catches, 1);
}

TEST_F(ClawHookTest, TheOutcomeAtTheTopFollowsTheBallsKind) {
    struct Case {
        CapsuleKind kind;
        int counted;
    };
    for (Case c : {Case{CapsuleKind::ToyBall, 1}, Case{CapsuleKind::PayToyBall, 1}, Case{CapsuleKind::CoinBall, 1},
                   Case{CapsuleKind::Coin, 1}, Case{CapsuleKind::PropBall, 0}}) {
        SCOPED_TRACE(EnumNames(c.kind)[static_cast<int>(c.kind)]);
        round->catchBallCount = 0;
        // FramesUntilDecided waits while catches is 0; with the count of the previous pass it
        // would return at once, before this drop had decided anything.
        catches = 0;
        CapsuleBall* ball = Ball("Ball", {0.0f, 2.1f}, c.kind);
        Frames(1);
        hook->StartHookDown();
        FramesUntilDecided();
        ASSERT_EQ(hook->capsuleBallTran.get(), &ball->transform());
        hook->StartHookUp();
        // 2.4 s cover the 2 s rise and the removal of the ball, so the claw is at rest and the
        // name "Ball" is free before the next kind is tried.
        Frames(120);
        EXPECT_EQ(round->catchBallCount, c.counted);
        EXPECT_EQ(rt.world().Find("Ball"), nullptr);
        EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    }
}
