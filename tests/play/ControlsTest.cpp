// The joystick and the drop button on real touches: the 5-pixel dead zone, direct swings
// from one side to the other, the claw's state written only while it is not dropping, the
// round controller's play flag, presses during a drop, presses held back by a first visit's
// guide; and the knob decorations.
#include "tests/play/ClawFixture.h"

#include "framework/MgrAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/ui/UIBoxCollider.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"
#include "play/CrawButton.h"
#include "play/EyeRockerAnimation.h"
#include "play/RockingBar.h"
#include "play/WindmillRockerAnimation.h"

namespace {

using clawtest::ClawTest;

// Puts a joystick and a drop button on a UI root, wires both to the claw of the base fixture and
// operates them with queued touches. A touch goes through the input queue and takes effect in the
// frame run right after it; the stick then raises its direction events and sets the hook's state,
// and the button starts the drop. Finger 1 belongs to the stick and finger 2 to the button, so the
// tests can hold one while pressing the other. Listeners count the stick's events, which lets a
// test tell a tilt of the stick from a real change of the claw.
class ControlsTest : public ClawTest {
protected:
    RockingBar* stick = nullptr;
    CrawButton* button = nullptr;
    Transform* barTransform = nullptr;
    int left = 0, right = 0, centre = 0;
    // The joystick at (-400, -200) units from the screen centre, the button at (400, -200).
    const Vec2 stickAt = Px({-400, -200});
    const Vec2 buttonAt = Px({400, -200});

    void SetUp() override {
        // Has to come first: the stick and the button are given the hook that the base creates.
        ClawTest::SetUp();
        for (auto* clip : {"catcher_trans", "bar", "reverse_bar", "redbutton_click", "catcher_down"})
            rt.Module<AudioModule>().AddClip(AudioClip::FromFloat(clip, std::vector<float>(8000, 0.2f), 1, 8000));
        GameObject* root = rt.world().CreateObject("UI Root");
        root->AddComponent<UIRoot>();
        GameObject* s = Control(root, "RockingBar", {-400, -200});
        barTransform = &rt.world().CreateObject("Bar", &s->transform())->transform();
        stick = s->AddComponent<RockingBar>();
        stick->bar = barTransform;
        stick->clawHook = hook;
        stick->LeftEvent.AddListener([this] { ++left; });
        stick->RightEvent.AddListener([this] { ++right; });
        stick->normalEvent.AddListener([this] { ++centre; });
        GameObject* b = Control(root, "CrawButton", {400, -200});
        button = b->AddComponent<CrawButton>();
        button->canPress = true;
        button->clawHook = hook;
        button->buttonTop = &rt.world().CreateObject("Top", &b->transform())->transform();
        button->buttonBottom = &rt.world().CreateObject("Bottom", &b->transform())->transform();
        button->buttonTop->SetLocalPosition({0, 0.5f, 0});
        // Runs one frame with the finished controls before a test queues its first touch.
        Frames(1);
    }
    GameObject* Control(GameObject* root, const std::string& name, Vec2 at) {
        GameObject* g = rt.world().CreateObject(name, &root->transform());
        g->SetTag("UI");
        g->transform().SetLocalPosition({at.x, at.y, 0});
        // The control reaches 60 units to each side of its centre, so the moves in these tests, at
        // most 40 to the side, stay on it.
        g->AddComponent<Widget>()->SetSize({120, 120});
        g->AddComponent<UIBoxCollider>();
        return g;
    }
    // Turns units from the screen centre into touch pixels, one to one, with the centre at (640,
    // 360): the stick at (-400, -200) is touched at (240, 160).
    static Vec2 Px(Vec2 units) { return {640 + units.x, 360 + units.y}; }
    void Hold(Vec2 at) {
        rt.input().QueueFingerDown(1, at);
        Frames(1);
    }
    void MoveTo(Vec2 at) {
        rt.input().QueueFingerMove(1, at);
        Frames(1);
    }
    void Release(Vec2 at) {
        rt.input().QueueFingerUp(1, at);
        Frames(1);
    }
    void Tap(Vec2 at) {
        rt.input().QueueFingerDown(2, at);
        Frames(1);
        rt.input().QueueFingerUp(2, at);
        Frames(1);
    }
    // Counts the playing sounds of a clip by the world objects named after it. Objects already
    // marked for destruction are left out, since they can still be listed although their sound is
    // over.
    int Sounds(const std::string& clip) {
        int n = 0;
        for (auto* o : rt.world().AllObjects())
            if (o->name() == "Audio:" + clip && !o->destroyPending()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(ControlsTest, TheDeadZoneIsFivePixelsAndSixSteerAtOnce) {
    Hold(stickAt);
    EXPECT_TRUE(stick->isPressed);
    // This offset is about 5.8 pixels long but only 5 to the side, and it does not steer: the dead
    // zone looks at the sideways distance alone.
    MoveTo(stickAt + Vec2{5, 3});
    MoveTo(stickAt + Vec2{-5, 0});
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(stick->GetDirection(), RockingDirection::Normal);
    EXPECT_EQ(Sounds("bar") + Sounds("catcher_trans"), 0);

    MoveTo(stickAt + Vec2{6, 0});
    EXPECT_EQ(hook->clawHookState, ClawHookState::RightMove);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(Sounds("catcher_trans"), 1);
    EXPECT_EQ(Sounds("bar"), 1);
    ASSERT_NE(App::Audio()->SceneSource("catcher_trans"), nullptr);
    EXPECT_TRUE(App::Audio()->SceneSource("catcher_trans")->loop);
    MoveTo(stickAt + Vec2{40, 0});
    EXPECT_EQ(right, 1) << "no re-send of the same direction";
    Frames(20);
    // Angles are read from 0 to 360, so a tilt of 25 degrees to the right, which is -25, comes
    // back as 335.
    EXPECT_NEAR(barTransform->localEulerAngles().z, 360 - 25, 0.01f);

    Release(stickAt + Vec2{40, 0});
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(centre, 1);
    EXPECT_EQ(Sounds("reverse_bar"), 1);
    EXPECT_FALSE(App::Audio()->IsSoundPlaying("catcher_trans"));
}

TEST_F(ControlsTest, SwingingFromRightToLeftGivesLeftDirectly) {
    Hold(stickAt);
    MoveTo(stickAt + Vec2{20, 0});
    Frames(5);
    MoveTo(stickAt + Vec2{-20, 0});
    EXPECT_EQ(hook->clawHookState, ClawHookState::LeftMove);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 1);
    // The swing crosses the dead zone between two frames, so the stick never reports the centre
    // and the claw gets no Normal in between.
    EXPECT_EQ(centre, 0);
    Frames(20);
    EXPECT_NEAR(barTransform->localEulerAngles().z, 25, 0.01f);
}

TEST_F(ControlsTest, WhilePlayIsDisabledTheControlsIgnoreTheFinger) {
    round->SetCanPlay(false);
    Hold(stickAt);
    MoveTo(stickAt + Vec2{30, 0});
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(right, 0);
    // The finger goes down, moves and lifts while play is off, so the press leaves nothing behind
    // that could steer later.
    Release(stickAt + Vec2{30, 0});
    Tap(buttonAt);
    Frames(10);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(CountLogged("ClawHookDownword"), 0);
    EXPECT_FALSE(button->isAnimating);
}

TEST_F(ControlsTest, TheButtonDropsOnceAndSteeringDuringTheDropIsIgnored) {
    Tap(buttonAt);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    EXPECT_EQ(CountLogged("ClawHookDownword"), 1);
    Frames(10);
    EXPECT_NEAR(button->buttonTop->localPosition().y, 0.5f, 1e-4f) << "the cap is back up";

    // Kept until the end of the steering attempts: the claw must still be at this x after the
    // stick was pushed right during the descent.
    float x = clawObject->transform().position().x;
    Hold(stickAt);
    MoveTo(stickAt + Vec2{30, 0});
    EXPECT_EQ(right, 1) << "the stick still tilts";
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    rt.input().QueueFingerDown(2, buttonAt);
    Frames(1);
    EXPECT_TRUE(button->isAnimating) << "the button still moves";
    EXPECT_TRUE(button->isHeld);
    Frames(8);
    // The cap sinks 0.3 from its rest at 0.5 and stays there while the finger is down; after the
    // quick tap above it had already come back up.
    EXPECT_NEAR(button->buttonTop->localPosition().y, 0.2f, 1e-4f) << "held down";
    rt.input().QueueFingerUp(2, buttonAt);
    Frames(1);
    EXPECT_EQ(CountLogged("ClawHookDownword"), 1) << "no second descent";
    // About 54 frames have passed since the button was tapped, fewer than the 95 or so of a full
    // descent, so the claw is still going down when its x is compared.
    Frames(30);
    EXPECT_NEAR(clawObject->transform().position().x, x, 1e-4f);

    // The drop ends while the stick is still held right: the claw stays Normal.
    FramesUntilDecided();
    hook->StartHookUp();
    Frames(160);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    // Still to the right, so the stick has no new direction to send and the claw stays Normal. It
    // takes a change of direction, as in the move to -35 below, to set the state again.
    MoveTo(stickAt + Vec2{35, 0});
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    MoveTo(stickAt + Vec2{-35, 0});
    EXPECT_EQ(hook->clawHookState, ClawHookState::LeftMove);
}

TEST_F(ControlsTest, AGuideHoldsTheButtonBackUntilTheStickMovedAndHearsTheDrop) {
    // What a first visit's guide does with the controls, as a scene binds it.
    std::vector<std::string> guide;
    // From here on a press is dropped, not stored: the tap below brings no "drop" even after
    // ReleasePresses, and a new tap is needed.
    button->HoldPresses();
    stick->LeftEvent.AddListener([&] {
        guide.push_back("left");
        // Lifts the hold from inside the stick's own event, so the button is free as soon as the
        // stick has first gone left.
        button->ReleasePresses();
    });
    button->dropPressedEvent.AddListener([&] { guide.push_back("drop"); });

    Tap(buttonAt);
    Frames(10);
    EXPECT_TRUE(guide.empty());
    EXPECT_EQ(CountLogged("ClawHookDownword"), 0);
    EXPECT_FALSE(button->isHeld);
    EXPECT_NEAR(button->buttonTop->localPosition().y, 0.5f, 1e-4f) << "a held-back press does not even move the cap";

    Hold(stickAt);
    MoveTo(stickAt + Vec2{-20, 0});
    Release(stickAt + Vec2{-20, 0});
    EXPECT_EQ(guide, std::vector<std::string>{"left"});
    Tap(buttonAt);
    EXPECT_EQ(guide, (std::vector<std::string>{"left", "drop"}));
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    EXPECT_EQ(CountLogged("ClawHookDownword"), 1);
}

TEST_F(ControlsTest, WindmillSpinsTheWayOfTheStickAndRunsDownTheSameWay) {
    GameObject* g = rt.world().CreateObject("Windmill");
    auto* mill = g->AddComponent<WindmillRockerAnimation>();
    Transform* sail = &rt.world().CreateObject("Sail", &g->transform())->transform();
    mill->windmill = sail;
    // Degrees turned in the next frame, counter-clockwise positive.
    auto turn = [&] {
        float a = sail->localEulerAngles().z;
        Frames(1);
        float d = sail->localEulerAngles().z - a;
        // Brings the difference back into -180 to 180 where the angle wraps: from 3 to 355.8
        // degrees reads as 352.8 and becomes -7.2. This works as long as a frame turns the sail by
        // less than half a turn.
        return d > 180 ? d - 360 : d < -180 ? d + 360 : d;
    };
    Frames(1);
    EXPECT_TRUE(mill->windmillTween.IsActive());
    EXPECT_GT(turn(), 0) << "the first run-down turns counter-clockwise";
    mill->SpinClockwise();
    Frames(2);
    // One turn a second gives 360 * 0.02 = 7.2 degrees a frame, negative for clockwise.
    EXPECT_NEAR(turn(), -360 * 0.02f, 0.01f) << "a turn a second, linear";
    // 1.2 s is more than one whole turn, so a spin that ended after a turn would be over by now.
    Frames(60);
    EXPECT_TRUE(mill->windmillTween.IsActive()) << "without end";
    EXPECT_NEAR(turn(), -360 * 0.02f, 0.01f);
    mill->WindmillIdle();
    Frames(5);
    EXPECT_LT(turn(), 0) << "runs down clockwise, the way it last spun";
    // Together with the six frames above this makes 4.12 s, just past the 4 s that the run-down
    // takes.
    Frames(200);
    EXPECT_FALSE(mill->windmillTween.IsActive()) << "one turn of 4 s";
    mill->SpinCounterClockwise();
    // This flag keeps the direction of the last spin, which the next run-down follows.
    EXPECT_FALSE(mill->lastSpinNegative);
    Frames(2);
    EXPECT_NEAR(turn(), 360 * 0.02f, 0.01f);
}

TEST_F(ControlsTest, EyesStopTheirIdleGesturesWhileLookingAside) {
    auto* eyes = rt.world().CreateObject("Eyes")->AddComponent<EyeRockerAnimation>();
    Frames(1);
    EXPECT_TRUE(eyes->IsInvoking("OtherIdleAnimPlay"));
    eyes->LookLeftAnimPlay();
    EXPECT_FALSE(eyes->IsInvoking("OtherIdleAnimPlay"));
    eyes->IdleAnimPlay();
    // Asked for a second time while already idle, to see that one look aside still ends the
    // gestures and no second schedule goes on.
    eyes->IdleAnimPlay();
    EXPECT_TRUE(eyes->IsInvoking("OtherIdleAnimPlay"));
    eyes->LookRightAnimPlay();
    EXPECT_FALSE(eyes->IsInvoking("OtherIdleAnimPlay")) << "one schedule, cancelled at once";
}
