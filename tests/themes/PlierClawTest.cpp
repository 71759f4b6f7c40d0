// The pliers claw on a claw hook: the start lock and its drawing order, the arms' colliders
// during the drop, carrying a caught ball into the held pose, the rise started exactly once
// per drop (0.4 s after a catch of either kind), prop balls, and idle gestures held back
// while a panel is open.
#include "tests/play/ClawFixture.h"

#include <algorithm>

#include "framework/MgrAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/RockingBar.h"
#include "themes/PlierClaw.h"

namespace {

using clawtest::ClawTest;

// Hangs pliers with a character, two sticks and an arm on the base fixture's claw hook. Frames
// last 0.02 s, and the rise is recognised by its line in the log.
class PlierClawTest : public ClawTest {
protected:
    PlierClaw* pliers = nullptr;
    SkeletonAnimation* character = nullptr;
    GameObject* arm = nullptr;

    void SetUp() override {
        ClawTest::SetUp();
        pliers = clawObject->AddComponent<PlierClaw>();
        pliers->_clawHook = hook;
        // The character is given no skeleton, so these tests follow drawing orders, objects and
        // log lines instead of clip names.
        character = rt.world().CreateObject("Character", &clawObject->transform())->AddComponent<SkeletonAnimation>();
        character->sortingOrder = 12;
        pliers->clawAnim = character;
        // The first round fills sr_stick and the second, finding it set, fills sr_stickB. Both
        // start at order 12, so a later change on either can be seen.
        for (auto* name : {"Stick", "StickB"}) {
            auto* sr = rt.world().CreateObject(name, &clawObject->transform())->AddComponent<SpriteRenderer>();
            sr->sortingOrder = 12;
            (pliers->sr_stick ? pliers->sr_stickB : pliers->sr_stick) = sr;
        }
        arm = rt.world().CreateObject("Arm", &clawObject->transform());
        // Inactive at the start, so a test that finds it active knows that the drop switched it
        // on.
        arm->SetActive(false);
        pliers->boxColliders.emplace_back(arm);
        // The machine scene's bindings of the claw hook's events.
        hook->clawIdle.AddListener([this] { pliers->ClawIdle(); });
        hook->clawDownword.AddListener([this] { pliers->ClawDownward(); });
        hook->clawCatchBall.AddListener([this] { pliers->ClawCatch(); });
        hook->clawUpword.AddListener([this] { pliers->ClawUpward(); });
    }
    // Counts lines that contain the text over the whole run. The numbers add up from one drop to
    // the next, so a second rise is seen as a count of 2.
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

// The start delay is left at its default here. The claw is still locked after 99 frames, 1.98 s,
// and free after 101, 2.02 s, which puts the delay at 2 s.
TEST_F(PlierClawTest, TheClawIsLockedForTheStartDelayAndDrawnInFront) {
    Frames(1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    // While locked, the sticks and the character are drawn at 74 and 75, and afterwards at 39 and
    // 40. The character stays one above the sticks in both states.
    EXPECT_EQ(pliers->sr_stick->sortingOrder, 74);
    EXPECT_EQ(pliers->sr_stickB->sortingOrder, 74);
    EXPECT_EQ(character->sortingOrder, 75);
    Frames(98);  // 1.98 s
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    Frames(2);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(pliers->sr_stick->sortingOrder, 39);
    EXPECT_EQ(pliers->sr_stickB->sortingOrder, 39);
    EXPECT_EQ(character->sortingOrder, 40);
}

TEST_F(PlierClawTest, AStickHeldThroughTheStartLockSteersTheMomentItEnds) {
    // The clip has to exist for the sound checks to mean anything: 8000 samples at a rate of 8000
    // make one second.
    rt.Module<AudioModule>().AddClip(AudioClip::FromFloat("catcher_trans", std::vector<float>(8000, 0.2f), 1, 8000));
    auto* stick = rt.world().CreateObject("RockingBar")->AddComponent<RockingBar>();
    stick->clawHook = hook;
    Frames(1);
    // The direction is set once, during the lock, and not again. The push has to be remembered
    // until the lock ends, or the claw would stand still until the stick is moved anew.
    stick->SetDirection(RockingDirection::Right);  // the child pushes the stick right and keeps it there
    Frames(50);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing) << "still locked";
    EXPECT_NEAR(clawObject->transform().position().x, 0, 1e-4f);
    EXPECT_FALSE(App::Audio()->IsSoundPlaying("catcher_trans"));
    // 51 frames, 1.02 s, were inside the lock; these bring the total to 2.02 s, just past it.
    Frames(50);
    EXPECT_EQ(hook->clawHookState, ClawHookState::RightMove) << "no need to let go and push again";
    EXPECT_TRUE(App::Audio()->IsSoundPlaying("catcher_trans"));
    Frames(25);
    EXPECT_GT(clawObject->transform().position().x, 0.05f);
    // Letting go takes effect within the call, with no frame between it and the check.
    stick->SetDirection(RockingDirection::Normal);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
}

TEST_F(PlierClawTest, WithoutAStartDelayTheFirstDropIsPossibleAtOnce) {
    // Set before the first frame, since by the end of that frame the lock has been applied or left
    // out.
    pliers->delayStartTime = 0;
    Frames(1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(pliers->sr_stick->sortingOrder, 12) << "as authored until the delay ends";
    // Even a delay of zero ends a frame later, so the drawing orders change in the second frame
    // although the claw was free in the first.
    Frames(1);
    EXPECT_EQ(pliers->sr_stick->sortingOrder, 39);
    EXPECT_EQ(character->sortingOrder, 40);
}

TEST_F(PlierClawTest, ACaughtBallIsCarriedToTheHeldPoseAndTheRiseStartsOncePerDrop) {
    pliers->delayStartTime = 0;
    CapsuleBall* ball = Ball("Ball", {0.0f, 2.1f});
    Frames(2);
    // At rest the next idle gesture is already scheduled. The drop has to cancel it, and the
    // return to rest has to schedule it again, as the later checks show.
    EXPECT_TRUE(pliers->IsInvoking("OtherClawIdle"));
    hook->StartHookDown();
    Frames(6);
    EXPECT_FALSE(pliers->IsInvoking("OtherClawIdle")) << "no gestures while dropping";
    EXPECT_TRUE(arm->activeSelf());
    FramesUntilDecided();
    ASSERT_EQ(pliers->caughtBall.get(), ball);
    EXPECT_EQ(ball->transform().parent(), &clawObject->transform());
    // Static while carried, so the pose set by the pliers is not disturbed by gravity or contacts.
    EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Static);
    // 19 and 21 frames are 0.38 s and 0.42 s, either side of the 0.4 s between the decision and
    // the rise.
    Frames(19);  // 0.38 s
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1) << "0.4 s after the catch";
    EXPECT_FALSE(arm->activeSelf());
    // The pliers let go of their reference as the rise starts, but the ball is still placed
    // relative to the claw.
    EXPECT_FALSE(pliers->caughtBall);
    // Read in the claw's own space, because the claw is moving upwards by now and a world position
    // would change from frame to frame.
    Vec3 held = ball->transform().localPosition();
    EXPECT_NEAR(held.x, 0, 1e-4f);
    EXPECT_NEAR(held.y, -1.8f, 1e-4f);

    // Three seconds cover the rise and the handing over of the ball, which is then counted and
    // removed. A rise started twice in one drop would show in the log count here.
    Frames(150);
    EXPECT_EQ(round->catchBallCount, 1);
    EXPECT_EQ(rt.world().Find("Ball"), nullptr);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_TRUE(pliers->IsInvoking("OtherClawIdle")) << "back at rest";

    // A second, empty drop: again one rise, 0.4 s after its decision.
    hook->StartHookDown();
    // Cleared so that what is counted from here on belongs to the second drop alone.
    catches = 0;
    FramesUntilDecided();
    Frames(19);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 2);
    Frames(200);
    // After four more seconds the total is still two, one for the drop with a ball and one for the
    // empty drop.
    EXPECT_EQ(Logged("ClawHookUpward"), 2);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
}

TEST_F(PlierClawTest, ACaughtPropBallRaisesItsEventAndOpensNoAward) {
    pliers->delayStartTime = 0;
    CapsuleBall* prop = Ball("Prop", {0.0f, 2.1f}, CapsuleKind::PropBall);
    // A counter and not a flag, so that an event raised twice would be noticed.
    int props = 0;
    prop->propEvent.AddListener([&] { ++props; });
    Frames(2);
    hook->StartHookDown();
    FramesUntilDecided();
    // 14 and 16 frames are 0.28 s and 0.32 s, so the event comes about 0.3 s after the decision,
    // before the rise at 0.4 s.
    Frames(14);  // 0.28 s
    EXPECT_EQ(props, 0);
    Frames(2);
    EXPECT_EQ(props, 1);
    // Long enough for the claw to come back up. The prop is removed like a toy ball, but the
    // round's count of caught balls stays at zero.
    Frames(200);
    EXPECT_EQ(props, 1);
    EXPECT_EQ(round->catchBallCount, 0);
    EXPECT_EQ(rt.world().Find("Prop"), nullptr);
}

TEST_F(PlierClawTest, IdleGesturesWaitWhilePlayIsDisabled) {
    pliers->delayStartTime = 0;
    round->SetCanPlay(false);
    // 2000 frames, 40 s. The stretch has to be as long as the one with play enabled below,
    // otherwise silence here could simply mean that no gesture had come due.
    Frames(50 * 40);
    EXPECT_EQ(Logged("audio clip : wawa_"), 0);
    EXPECT_EQ(Logged("audio clip : clap_alphabet"), 0);
    round->SetCanPlay(true);
    Frames(50 * 40);  // ten gestures: winks are silent, yawns and laughs are not
    // Asks for at least one sound instead of an exact number, because the mix of silent and spoken
    // gestures is not fixed by the test.
    EXPECT_GT(Logged("audio clip : wawa_"), 0);
}

// The claw as a machine scene authors it: the claw hook's events bound to the pliers'
// operations by name, through the themed claw's described operations.
TEST(PlierClawSceneTest, SceneBoundEventsRunTheWholeCycle) {
    Runtime rt;
    std::vector<std::string> logs;
    rt.log().AddSink([&](double, LogLevel, const std::string& text) { logs.push_back(text); });
    // Called for its effect alone, before the scene is loaded; the result is not used.
    App::Instance();
    // The hook names operations of a PlierClaw listed after it on the same object, so the bindings
    // have to work whatever the order of the components. The arms start inactive, and the lock is
    // shortened to 0.5 s.
    const char* scene = R"({"objects": [
      {"name": "GameManage", "components": [{"type": "GameManage", "toyKind": "machine"}]},
      {"name": "Machine", "children": [
        {"name": "Claw", "position": [0, 6.5], "components": [
          {"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true, "linearDrag": 1.2},
          {"type": "ClawHook", "claw": "Machine/Claw/Part", "detectTrigger": "Machine/Claw/Detect",
           "catchTrigger": "Machine/Claw/Catch",
           "clawIdle": [{"target": "Machine/Claw", "call": "PlierClaw.ClawIdle"}],
           "clawDownword": [{"target": "Machine/Claw", "call": "PlierClaw.ClawDownward"}],
           "clawCatchBall": [{"target": "Machine/Claw", "call": "PlierClaw.ClawCatch"}],
           "clawUpword": [{"target": "Machine/Claw", "call": "PlierClaw.ClawUpward"}]},
          {"type": "PlierClaw", "_clawHook": "Machine/Claw", "delayStartTime": 0.5,
           "boxColliders": ["Machine/Claw/Arms"]}],
         "children": [
          {"name": "Part"},
          {"name": "Arms", "active": false},
          {"name": "Catch", "position": [0, -1], "components": [{"type": "BoxCollider2D", "size": [2, 1.2], "isTrigger": true}]},
          {"name": "Detect", "position": [0, -1], "components": [{"type": "BoxCollider2D", "size": [2, 0.04], "isTrigger": true}]}
        ]}
      ]}
    ]})";
    ASSERT_TRUE(rt.loader().LoadSceneText(scene, "claw.json", "e_01"));
    // Counts lines equal to the whole text, unlike the fixture's search for a part, so a longer
    // line that contains the text is left out.
    auto count = [&](const std::string& text) { return std::count(logs.begin(), logs.end(), text); };
    auto* hook = rt.world().Find("Machine/Claw")->GetComponent<ClawHook>();
    ASSERT_NE(hook, nullptr);
    // 0.6 s takes the scene past its 0.5 s lock; a drop asked for earlier would meet a locked
    // claw.
    rt.Advance(0.6, 50);
    ASSERT_EQ(hook->clawHookState, ClawHookState::Normal) << "the start lock is over";
    hook->StartHookDown();
    // The arms are still inactive at this moment, so a plain search might not find them.
    GameObject* arms = rt.world().FindIncludingInactive("Machine/Claw/Arms");
    ASSERT_NE(arms, nullptr);
    rt.Advance(0.2, 50);
    EXPECT_TRUE(arms->activeSelf());
    // Two seconds after the drop began the decision has been made. The next half second covers the
    // 0.4 s the pliers wait before the rise.
    rt.Advance(1.8, 50);
    EXPECT_EQ(count("CatchBack"), 1);
    rt.Advance(0.5, 50);
    EXPECT_EQ(count("ClawHookUpward"), 1) << "the pliers started the rise";
    rt.Advance(3.5, 50);
    // The count covers the run since loading, so a value of 1 means this line came with the return
    // to rest and was not repeated.
    EXPECT_EQ(count("待机"), 1);
    EXPECT_EQ(count("ClawHookUpward"), 1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    // The claw has to end at the height the scene gave it, or the next drop would start from a
    // different place.
    EXPECT_NEAR(hook->transform().localPosition().y, 6.5f, 1e-3f);
    EXPECT_FALSE(arms->activeSelf());
}
