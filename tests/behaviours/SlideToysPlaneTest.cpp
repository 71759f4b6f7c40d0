// The vertical scroller driven by a finger: following with a lag, the fling that coasts only
// past a lag of one unit, the soft zone that slows a drag beyond a limit and springs back, the
// hard limit, and what it ignores (a locked panel, touches on interface controls).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "behaviours/SlideToysPlane.h"
#include "platform/Runtime.h"
#include "platform/gesture/DragRecognizer.h"
#include "platform/gesture/GestureInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIBoxCollider.h"
#include "platform/ui/UIModule.h"

namespace {

// Moves a SlideToysPlane's panel with queued finger events and reads its height after whole
// frames. The fixture builds a camera, the gesture input, and a scroller with a drag recogniser
// and a child panel. Fingers are given in world heights, which At turns into pixels. Most tests go
// through the full input path; the release threshold test sets the press state by hand and calls
// OnFingerUp directly, to have exact lags.
constexpr double kFrame = 1.0 / 60;
constexpr float kPixelsPerUnit = 72;  // 720 px show 10 units

class SlideToysPlaneTest : public ::testing::Test {
protected:
    Runtime rt;
    SlideToysPlane* plane = nullptr;
    Transform* panel = nullptr;
    DragRecognizer* drag = nullptr;

    void SetUp() override {
        rt.world().CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* input = rt.world().CreateObject("Input");
        input->AddComponent<GestureInput>();
        GameObject* o = rt.world().CreateObject("Scroller");
        drag = o->AddComponent<DragRecognizer>();
        plane = o->AddComponent<SlideToysPlane>();
        // Set before the first frame runs. With a bufferY of 3, the soft limits of -5 and 5 give
        // hard limits of -8 and 8.
        plane->limitY = {-5, 5};
        plane->bufferY = 3;
        panel = &rt.world().CreateObject("Panel", &o->transform())->transform();
        plane->targetPanel = panel;
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    // Screen pixels of a world height at the screen's middle column.
    static Vec2 At(float worldY) { return {640, 360 + worldY * kPixelsPerUnit}; }
    float Y() const { return panel->position().y; }
    // A finger that goes down at `from`, moves to `to` over `frames` frames and stays there.
    void DragFinger(float from, float to, int frames) {
        // Each event gets its own frame. A drag from 0 to 2 over 4 frames goes down at 0, then
        // moves to 0.5, 1, 1.5 and 2. No release is queued here, so the caller decides when it
        // comes.
        rt.input().QueueFingerDown(0, At(from));
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            rt.input().QueueFingerMove(0, At(from + (to - from) * i / frames));
            Frames(1);
        }
    }
};

TEST_F(SlideToysPlaneTest, ThePanelFollowsTheFingerWithALagAndSettlesOnIt) {
    EXPECT_EQ(plane->hardLimitY, Vec2(-8, 8));
    // Values other than zero for x and z, so that a scroller which reset them would be caught
    // below.
    panel->SetPosition({0.5f, 0, 2});
    DragFinger(0, 2, 4);
    EXPECT_TRUE(plane->isPressing);
    EXPECT_TRUE(drag->dragging());
    EXPECT_TRUE(plane->isDraging);
    EXPECT_GT(Y(), 0.2f);
    EXPECT_LT(Y(), 2) << "it lags behind the finger";
    // The lag is the target minus the panel's height, so it is positive while the panel is still
    // below its target.
    EXPECT_NEAR(plane->lagOffset.y, plane->dragTarget.y - Y(), 1e-5);
    // The finger rests for 1.5 seconds, which lets the lag shrink to almost nothing before the
    // release.
    Frames(90);
    EXPECT_NEAR(Y(), 2, 1e-3);
    EXPECT_FLOAT_EQ(panel->position().x, 0.5f) << "only its height moves";
    EXPECT_FLOAT_EQ(panel->position().z, 2);
    rt.input().QueueFingerUp(0, At(2));
    Frames(1);
    EXPECT_FALSE(plane->isPressing);
    EXPECT_FALSE(plane->isDraging);
    EXPECT_FALSE(plane->isCoasting) << "a release at rest does not coast";
}

TEST_F(SlideToysPlaneTest, AReleaseCoastsOnlyWhenItLagsMoreThanOneUnit) {
    struct Case {
        float lag;
        bool coasts;
    };
    // The limit itself does not coast: 1.0 stops and 1.01 goes on. Only the size of the lag
    // counts, so -2.5 coasts downwards.
    for (Case c : {Case{1.0f, false}, Case{-1.0f, false}, Case{0.3f, false}, Case{1.01f, true}, Case{-2.5f, true}}) {
        SCOPED_TRACE(c.lag);
        panel->SetPosition({0, 0, 0});
        plane->isCoasting = false;
        plane->isPressing = true;
        plane->lagOffset = {0, c.lag, 0};
        plane->OnFingerUp();
        EXPECT_FALSE(plane->isPressing);
        EXPECT_EQ(plane->isCoasting, c.coasts);
        if (!c.coasts) continue;
        EXPECT_FLOAT_EQ(plane->dragTarget.y, c.lag * plane->inertiaRatio);
        EXPECT_EQ(plane->lagOffset.y, 0);
        Frames(120);
        EXPECT_FALSE(plane->isCoasting);
        // Although the target was scaled by inertiaRatio, the panel comes to rest about one lag
        // from its start: a lag of -2.5 ends near -2.5.
        EXPECT_NEAR(Y(), c.lag, 0.05f);
    }
}

TEST_F(SlideToysPlaneTest, AFlingCoastsOnTowardsWhereTheFingerWasHeading) {
    DragFinger(0, 3, 3);
    // Lag and height are read while the finger is still down, because a release that coasts sets
    // the lag to zero.
    float lag = plane->lagOffset.y;
    ASSERT_GT(lag, 1);
    float released = Y();
    rt.input().QueueFingerUp(0, At(3));
    Frames(1);
    EXPECT_TRUE(plane->isCoasting);
    Frames(120);
    EXPECT_FALSE(plane->isCoasting);
    EXPECT_NEAR(Y(), released + lag, 0.2f);
}

TEST_F(SlideToysPlaneTest, BeyondALimitTheDragSlowsNeverPassesTheHardLimitAndSpringsBack) {
    // Starts on the soft limit, so the upward drag works in the soft zone from the beginning.
    panel->SetPosition({0, 5, 0});
    DragFinger(0, 10, 20);
    Frames(120);
    EXPECT_GT(Y(), 5);
    EXPECT_LE(Y(), 8);
    EXPECT_LT(plane->slideScaleY, 0.5f) << "the soft zone slows the panel";
    // The scale falls evenly from 1 at height 5 to 0 at height 8. At 7 it is 1 - 2 / 3, about
    // 0.33, and being under 0.5 means the panel is above 6.5.
    EXPECT_NEAR(plane->slideScaleY, 1 - (Y() - 5) / 3, 1e-3);
    DragFinger(10, 40, 10);  // a second, wild drag
    // Checked in each frame, since a jump past the limit that was corrected later would not show
    // at the end.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_LE(Y(), 8 + 1e-4) << "frame " << i;
    }
    rt.input().QueueFingerUp(0, At(40));
    Frames(240);
    EXPECT_NEAR(Y(), 5, 0.01f) << "back to the soft limit";
    EXPECT_GT(plane->slideScaleY, 0.99f);

    // Puts the panel beyond the lower hard limit without a finger. One frame must bring it back to
    // -8 or above, and the spring then takes it to -5.
    panel->SetPosition({0, -9, 0});
    Frames(1);
    EXPECT_GE(Y(), -8) << "the lower hard limit";
    Frames(240);
    EXPECT_NEAR(Y(), -5, 0.01f);
}

TEST_F(SlideToysPlaneTest, ALockedPanelAndTouchesOnInterfaceControlsAreIgnored) {
    plane->canSlide = false;
    DragFinger(0, 2, 4);
    Frames(30);
    EXPECT_FALSE(plane->isPressing);
    EXPECT_EQ(Y(), 0);
    // The finger is lifted while the panel is still locked, so the ignored touch is over before
    // sliding is allowed again.
    rt.input().QueueFingerUp(0, At(2));
    Frames(2);
    plane->canSlide = true;

    // A button of the interface lies over the middle of the screen.
    GameObject* button = rt.world().CreateObject("Button");
    button->SetTag(UIModule::kInterfaceTag);
    // The box of 2 by 2 around the origin covers a touch that starts at 0 but not one that starts
    // at -3.
    button->AddComponent<UIBoxCollider>()->size = {2, 2};
    rt.Module<UIModule>();
    DragFinger(0, 2, 4);
    Frames(30);
    EXPECT_FALSE(plane->isPressing);
    EXPECT_EQ(Y(), 0);
    rt.input().QueueFingerUp(0, At(2));
    Frames(2);

    // A drag that starts beside the button and ends on it moves the panel but gives no fling.
    DragFinger(-3, 0, 2);
    EXPECT_TRUE(plane->isPressing);
    // This lag is large enough for a fling, so the missing coast below comes from the release over
    // the button and not from a slow finger.
    ASSERT_GT(std::fabs(plane->lagOffset.y), 1);
    rt.input().QueueFingerUp(0, At(0));
    Frames(1);
    EXPECT_FALSE(plane->isPressing) << "the press still ends";
    EXPECT_FALSE(plane->isCoasting);
}

TEST_F(SlideToysPlaneTest, WhenThePanelGoesTheLastTappedToyIsToldToStop) {
    GameObject* toy = rt.world().CreateObject("Toy", panel);
    // Any Behaviour will do here; the test only compares its pointer with the one handed to the
    // callback.
    Behaviour* performer = toy->AddComponent<SlideToysPlane>();
    std::vector<Behaviour*> stopped;
    plane->stopLastToy = [&stopped](Behaviour& b) { stopped.push_back(&b); };
    plane->gameObject().SetActive(false);
    EXPECT_TRUE(stopped.empty()) << "no toy tapped yet";
    // Switched on again because the callback runs when the scroller is switched off, and the
    // second half needs another such change.
    plane->gameObject().SetActive(true);
    plane->m_lastToy = Ref<Behaviour>(performer);
    plane->gameObject().SetActive(false);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0], performer);
}

}  // namespace
