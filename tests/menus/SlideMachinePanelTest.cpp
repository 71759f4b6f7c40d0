// The machine carousel on a small fixture: six machines and six showcases on a panel, a
// camera, the gesture input and the area effector. Where it starts, which machine a release
// snaps to, the end of the carousel's "noway", and the effector's push fading out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "menus/SlideMachinePanel.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/gesture/GestureInput.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/render/Camera.h"

namespace {

// Drives a carousel through a small world in fixed 1/60 s frames and reads the outcome from its
// public fields, the panel, the effector and the sounds playing. The fixture sets up everything
// but the carousel, so a test can store a machine or move the panel before calling MakeCarousel.
// Finger positions are given in world units, turned into screen points and queued ahead of the
// frame that is to see them. Tests that need an unlocked carousel first run two seconds, longer
// than the opening wait and pan together.
constexpr double kFrame = 1.0 / 60;
// Panel-local x of each slot. A slot is centred when the panel stands at the negated value: slot 1
// at -9.3 needs panel x 9.3, so the panel runs from 15.6 for slot 0 down to -15.6 for slot 5.
constexpr float kMachineX[6] = {-15.6f, -9.3f, -3.1f, 3.1f, 9.3f, 15.6f};

class SlideMachinePanelTest : public ::testing::Test {
protected:
    Runtime rt;
    SlideMachinePanel* carousel = nullptr;
    Transform* panel = nullptr;
    AreaEffector2D* effector = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        App::EnsureRoot();
        // 800 samples at 8000 Hz make clips of 0.1 s, so a "noway" is over well before a
        // one-second drag ends and a second play shows up as a new start.
        for (const char* clip : {"noway", "lens_right", "lens_left", "amb_gameroom", "bgm_background", "up_showcase1",
                                 "up_showcase2", "up_showcase3", "doll_default_gameroom"})
            rt.Module<AudioModule>().AddClip(AudioClip::FromFloat(clip, std::vector<float>(800, 0.2f), 1, 8000));
        GameObject* cam = rt.world().CreateObject("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 7.68f;
        rt.world().CreateObject("Input")->AddComponent<GestureInput>();
        effector = rt.world().CreateObject("Wind")->AddComponent<AreaEffector2D>();
        panel = &rt.world().CreateObject("Panel")->transform();
    }
    // The carousel starts on the next frame, as a scene's would.
    void MakeCarousel() {
        carousel = rt.world().CreateObject("Carousel")->AddComponent<SlideMachinePanel>();
        // These references and both lists must be filled before another frame runs, as that frame
        // starts the component.
        carousel->targetPanel = panel;
        carousel->_areaEffector = effector;
        for (int i = 0; i < 6; ++i) {
            GameObject* m = rt.world().CreateObject("Machine" + std::to_string(i), panel);
            m->transform().SetLocalPosition({kMachineX[i], 0.5f, 0});
            // Machines and showcases are added in step, so one slot index serves both lists.
            carousel->m_Machines.emplace_back(&m->transform());
            GameObject* s = rt.world().CreateObject("Showcase" + std::to_string(i), panel);
            s->transform().SetLocalPosition({kMachineX[i], -8.9f, 0});
            carousel->m_Pipeline.emplace_back(&s->transform());
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    // Rounds to the nearest whole frame: 1.15 s gives 69 frames even if the division lands just
    // under 69, where plain truncation would lose one.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    Vec2 Screen(float worldX) {
        Vec3 p = camera->WorldToScreenPoint({worldX, 0, 0});
        return {p.x, p.y};
    }
    float ShowcaseY(int slot) const { return carousel->m_Pipeline[static_cast<size_t>(slot)]->localPosition().y; }
};

TEST_F(SlideMachinePanelTest, TheSlotOfAStoredMachineAndTheCentreOfAMachine) {
    const int slots[6] = {3, 0, 2, 1, 4, 5};
    for (int stored = 0; stored < 6; ++stored) EXPECT_EQ(SlideMachinePanel::SlotOfScene(stored), slots[stored]) << stored;
    // A stored index no machine has is the default machine's.
    EXPECT_EQ(SlideMachinePanel::SlotOfScene(9), 0);
    EXPECT_EQ(SlideMachinePanel::SlotOfScene(-1), 0);
    MakeCarousel();
    EXPECT_FLOAT_EQ(SlideMachinePanel::CenterPositionOf(carousel->m_Machines[1].get()).x, 9.3f);
}

TEST_F(SlideMachinePanelTest, WithNoStoredMachineItPansToTheFirstSlotInOneAndAHalfSecondsThenUnlocks) {
    MakeCarousel();
    Frames(1);
    EXPECT_FALSE(carousel->canSlide);
    EXPECT_TRUE(App::Audio()->IsSoundPlaying("bgm_background"));
    EXPECT_TRUE(App::Audio()->IsSoundPlaying("amb_gameroom"));
    // 0.2 s, then 1.5 s of pan (15.6 away): the showcase starts rising 0.5 s before its end.
    Seconds(0.2 + 0.95);
    // 70 frames have run, about 1.17 s, just short of the 1.2 s at which the rise begins. The next
    // 6 frames pass that point, and 30 more reach about 1.77 s, past the end of the pan at 1.7 s.
    EXPECT_FLOAT_EQ(ShowcaseY(0), -8.9f);
    Seconds(0.1);
    EXPECT_GT(ShowcaseY(0), -8.9f);
    EXPECT_FALSE(carousel->canSlide);
    Seconds(0.5);
    EXPECT_TRUE(carousel->canSlide);
    EXPECT_NEAR(panel->position().x, 15.6f, 1e-4);
    EXPECT_EQ(carousel->currentMachine.get(), carousel->m_Machines[0].get());
    EXPECT_FLOAT_EQ(ShowcaseY(0), -6.9f);
    for (int slot = 1; slot < 6; ++slot) EXPECT_FLOAT_EQ(ShowcaseY(slot), -8.9f) << slot;
}

TEST_F(SlideMachinePanelTest, AStoredMachineNearByIsReachedInHalfASecondWithItsShowcaseRisingAtOnce) {
    // Has to be stored before the carousel's first frame, or it would head for the default slot 0.
    GameData::SetSelectSceneSign(0);  // the first machine: slot 3, panel x -3.1
    panel->SetPosition({0, 0, 0});
    MakeCarousel();
    // The pan lasts only 0.5 s here, as long as the showcase's lead, so the rise begins together
    // with the pan and shows three frames after the 0.2 s wait.
    Seconds(0.2 + 3 * kFrame);
    EXPECT_GT(ShowcaseY(3), -8.9f);
    Seconds(0.5);
    EXPECT_TRUE(carousel->canSlide);
    EXPECT_NEAR(panel->position().x, -3.1f, 1e-4);
    EXPECT_EQ(carousel->targetPipeline.get(), carousel->m_Pipeline[3].get());
}

TEST_F(SlideMachinePanelTest, ASnapPicksTheNearestMachineTheLaterOneOnATieAndOneFurtherOnlyPastAFlingOfOne) {
    MakeCarousel();
    // A lag of exactly 1 either way stays on the nearest slot; beyond it, a negative lag goes one
    // slot up (3 to 4) and a positive one goes one down (3 to 2). At slots 5 and 0 a fling
    // outwards has no further machine and stays put.
    struct Case {
        float panelX, lag;
        int slot;
    };
    // Panel x 6.2: slots 1 and 2 stand 3.1 either side of the centre.
    for (const Case& c : {Case{-3.1f, 0, 3}, Case{6.2f, 0, 2}, Case{-3.1f, -1, 3}, Case{-3.1f, 1, 3},
                          Case{-3.1f, -1.01f, 4}, Case{-3.1f, 1.01f, 2}, Case{-15.6f, -3, 5}, Case{15.6f, 3, 0}}) {
        // No frame runs in this test, so the opening pan never moves the panel and the pick sees
        // just the position and lag set here.
        panel->SetPosition({c.panelX, 0, 0});
        carousel->lagOffset = {c.lag, 0, 0};
        Transform* picked = carousel->PickSnapMachine();
        EXPECT_EQ(picked, carousel->m_Machines[static_cast<size_t>(c.slot)].get()) << c.panelX << " lag " << c.lag;
        // The pick also sets the showcase to raise, which has to be of the same slot as the
        // machine returned.
        EXPECT_EQ(carousel->targetPipeline.get(), carousel->m_Pipeline[static_cast<size_t>(c.slot)].get());
    }
}

TEST_F(SlideMachinePanelTest, DraggingPastTheEndSaysNowayOnceUntilTheFingerComesBackAndNeverPassesTheLimit) {
    MakeCarousel();
    Seconds(2);  // on slot 0, panel x 15.6
    ASSERT_TRUE(carousel->canSlide);
    int noways = 0;
    // Remembers the previous frame's state, so that a sound lasting several frames counts once, at
    // its start.
    bool was = false;
    float maxX = 0;
    // The finger jumps to fingerX on the first frame and is then held there, which gives the panel
    // time to catch up.
    auto dragTo = [&](float fingerX, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            rt.input().QueueFingerMove(0, Screen(fingerX));
            rt.Frame(kFrame);
            bool now = App::Audio()->IsSoundPlaying("noway");
            if (now && !was) ++noways;
            was = now;
            maxX = std::max(maxX, panel->position().x);
        }
    };
    // Pressed at world x 0, so each later fingerX is also the distance dragged from the press.
    rt.input().QueueFingerDown(0, Screen(0));
    rt.Frame(kFrame);
    ASSERT_TRUE(carousel->isPressing);
    dragTo(4, 0.5);
    dragTo(10, 1);
    EXPECT_EQ(noways, 1);
    EXPECT_TRUE(carousel->edgeSoundPlayed);
    EXPECT_LT(carousel->slideScaleX, 0.4f);
    EXPECT_FALSE(App::Audio()->IsSoundPlaying("lens_right"));
    dragTo(12, 1);  // further out: still once
    EXPECT_EQ(noways, 1);
    dragTo(1, 1.5);  // back in: slideScaleX above 0.5 re-arms it
    EXPECT_GT(carousel->slideScaleX, 0.5f);
    EXPECT_FALSE(carousel->edgeSoundPlayed);
    dragTo(10, 1);
    EXPECT_EQ(noways, 2);
    // The limit of 19 lies 3.4 beyond slot 0's centred position of 15.6.
    EXPECT_LE(maxX, 19.f);
    rt.input().QueueFingerUp(0, Screen(10));
    Frames(1);
    EXPECT_FALSE(carousel->isPressing);
    // The release leaves the panel off centre, so a snap is under way within a frame.
    EXPECT_TRUE(carousel->isTween);
}

TEST_F(SlideMachinePanelTest, TheEffectorPushesAtEighteenWhilePressedAndCountsDownToZeroAFrameAtATime) {
    MakeCarousel();
    Seconds(2);
    rt.input().QueueFingerDown(0, Screen(0));
    rt.Frame(kFrame);
    for (int i = 1; i <= 10; ++i) {
        // Ten even steps of 0.3 to the left keep the panel trailing the finger up to the moment
        // the force is read.
        rt.input().QueueFingerMove(0, Screen(-0.3f * i));
        rt.Frame(kFrame);
    }
    EXPECT_FLOAT_EQ(effector->forceMagnitude, 18);
    // The panel lags behind a finger moving left: the push is to the right (against the motion).
    EXPECT_FLOAT_EQ(effector->forceAngle, 0);
    // Lifted where the last move left it (-0.3 * 10), so the release itself adds no motion.
    rt.input().QueueFingerUp(0, Screen(-3));
    rt.Frame(kFrame);
    // The release frame already counts as the first step down, from 18 to 17. With the 20 frames
    // after it there are 21 readings: 17 to 0 makes 18, and three more zeros show that the force
    // stops there.
    std::vector<float> seen{effector->forceMagnitude};
    for (int i = 0; i < 20; ++i) {
        rt.Frame(kFrame);
        seen.push_back(effector->forceMagnitude);
    }
    std::vector<float> expected;
    for (int m = 17; m >= 0; --m) expected.push_back(static_cast<float>(m));
    expected.insert(expected.end(), {0, 0, 0});
    EXPECT_EQ(seen, expected);
}

TEST_F(SlideMachinePanelTest, FocusingAnotherMachineCentresItAndRaisesItsShowcaseTheCentredOneSaysSo) {
    MakeCarousel();
    Seconds(2);
    Transform* machine = carousel->m_Machines[3].get();  // the first machine (stored index 0)
    // False means the machine was not centred yet and the call started a slide to it; the same
    // call at the end returns true because the machine now stands in the centre.
    EXPECT_FALSE(carousel->FocusMachine(machine, 0));
    EXPECT_TRUE(carousel->isTween);
    Seconds(0.6 + kFrame);
    EXPECT_FALSE(carousel->isTween);
    EXPECT_NEAR(panel->position().x, -3.1f, 1e-4);
    EXPECT_FLOAT_EQ(ShowcaseY(3), -6.9f);
    // The showcase of the machine left behind has gone back down to its resting height.
    EXPECT_FLOAT_EQ(ShowcaseY(0), -8.9f);
    EXPECT_TRUE(carousel->FocusMachine(machine, 0));
}

}  // namespace
