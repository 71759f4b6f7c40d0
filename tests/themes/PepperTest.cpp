// The pepper pot: it comes in idling, speaks 2.15 s later, leans 20 degrees one way and back in
// each 6 s step (3 s wait, 1.5 s over, 1.5 s back), sneezes at the second and third step with
// a cloud from the skeleton's "sneeze" event, and is gone 9 s after the third lean began.
#include <cmath>
#include <string>

#include "framework/MgrAudio.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/Pepper.h"

namespace {

// Events are checked a frame or more either side of their time; a longer step would blur them
// together.
constexpr double kFrame = 0.02;

// The pot's script and path mover sit on the root, while the body that leans is a child with the
// animation and the cloud below it. The lean is therefore read from Pepper/Body and not from the
// root.
const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 7.2}]},
    {"name": "Path", "children": [{"name": "W0", "position": [-9, 2]}, {"name": "W1", "position": [-5, 2]}]},
    {"name": "Pepper", "components": [
        {"type": "MyPathMove", "paths": ["Path/W0", "Path/W1"], "duration": 1, "pathType": "Linear"},
        {"type": "Pepper", "m_Pepper": "Pepper/Body", "pepperAnim": "Pepper/Body/Anim", "_PathMove": "Pepper",
         "pepperParticle": "Pepper/Body/Cloud"}],
     "children": [{"name": "Body", "position": [-9, 2], "children": [
        {"name": "Anim", "components": [{"type": "SkeletonAnimation", "skeletonName": "pepper_test",
                                         "animationName": "idle", "loop": true}]},
        {"name": "Cloud", "components": [{"type": "ParticleSystem", "playOnAwake": false, "duration": 0.3,
                                          "looping": false}]}]}]}]})";

// The event comes 0.5 s into a clip of 1.2 s. The cloud can thus be told apart from the start of
// the clip, and the return to idling from both.
const char* kSkeleton = R"({"bones": [{"name": "root"}], "events": {"sneeze": {}},
    "animations": {"idle": {"duration": 1},
      "sneeze": {"duration": 1.2, "events": [{"time": 0.5, "name": "sneeze"}]}}})";

// Loads the pot from a scene and reads its lean, current clip and cloud at chosen times.
class PepperTest : public fwtest::FrameworkTest {
protected:
    Pepper* pepper = nullptr;

    void SetUp() override {
        FrameworkTest::SetUp();
        Write("Resources/Animations/pepper_test.json", kSkeleton);
        Start();
        AddClip("anm_seasoning", 2);
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "pepper.json", "e_05"));
        pepper = rt->world().FindObjectOfType<Pepper>();
        ASSERT_NE(pepper, nullptr);
        // Lets the components start, after which the animation object is expected to be hidden
        // until the pot comes in.
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    // Steps whole frames until the clock reaches t; the margin stops rounding from costing an
    // extra one.
    void Until(double t) {
        while (Now() < t - 1e-9) rt->Frame(kFrame);
    }
    // Euler angles are read as 0 to 360, so a lean of -20 degrees comes back as 340. Anything
    // above 180 is brought back to its negative form.
    float Lean() {
        float z = rt->world().Find("Pepper/Body")->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    std::string Current() {
        // The animation object is inactive before PepperComeIn, so the search has to include
        // inactive objects.
        auto* a = rt->world().FindIncludingInactive("Pepper/Body/Anim")->GetComponent<SkeletonAnimation>();
        auto e = a->state() ? a->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
    ParticleSystem* Cloud() { return rt->world().Find("Pepper/Body/Cloud")->GetComponent<ParticleSystem>(); }
};

// The steps begin at 0, 6 and 12 s. The leans peak 4.5 s into each, at 4.5, 10.5 and 16.5 s, and
// the sneezes start with the second and third steps.
TEST_F(PepperTest, ComesInSneezesTwiceTiltingEachWayAndLeaves) {
    EXPECT_FALSE(rt->world().FindIncludingInactive("Pepper/Body/Anim")->activeSelf());
    double start = Now();
    pepper->PepperComeIn();
    EXPECT_TRUE(rt->world().FindIncludingInactive("Pepper/Body/Anim")->activeSelf());
    EXPECT_EQ(Current(), "idle");
    Until(start + 2.12);
    EXPECT_EQ(App::Audio()->SceneSource("anm_seasoning"), nullptr);
    Until(start + 2.16);
    EXPECT_NE(App::Audio()->SceneSource("anm_seasoning"), nullptr);
    Until(start + 3.0);
    EXPECT_NEAR(Lean(), 0, 0.01f) << "the lean waits 3 s";
    Until(start + 4.5);
    EXPECT_NEAR(Lean(), 20, 0.01f);
    // Aiming a millisecond early stops on the frame at 6.0 s, before the next frame in which the
    // sneeze is looked for.
    Until(start + 6.0 - 1e-3);
    EXPECT_NEAR(Lean(), 0, 0.05f);
    EXPECT_FALSE(Cloud()->isEmitting()) << "no sneeze in the first step";

    // (frame steps are 0.02 s; the step boundary is the first frame at or past 6 s)
    Until(start + 6.02);
    EXPECT_EQ(Current(), "sneeze");
    // The clip starts at about 6 s, so its event is due at about 6.5 s; the two checks lie either
    // side of that.
    Until(start + 6.46);
    EXPECT_FALSE(Cloud()->isEmitting());
    Until(start + 6.56);
    EXPECT_TRUE(Cloud()->isEmitting()) << "the cloud comes with the skeleton's sneeze";
    // At 8.5 s the clip, over at about 7.2 s, has given way to idling, and the second lean, due at
    // 9 s, has not begun. Both checks need this gap.
    Until(start + 7.3 + 1.2);
    EXPECT_EQ(Current(), "idle") << "back to idling after the sneeze";
    EXPECT_NEAR(Lean(), 0, 0.01f);
    Until(start + 10.5);
    // The direction alternates from step to step: 20, then -20 here, then 20 again in the third.
    EXPECT_NEAR(Lean(), -20, 0.05f);

    Until(start + 12.02);
    EXPECT_EQ(Current(), "sneeze");
    Until(start + 16.5);
    EXPECT_NEAR(Lean(), 20, 0.05f);
    Until(start + 18.02);
    EXPECT_NEAR(Lean(), 0, 0.05f);
    // The third step began at 12 s, so the end is due at 21 s. One frame before it the pot still
    // has to be there.
    Until(start + 20.98);
    EXPECT_NE(rt->world().Find("Pepper"), nullptr);
    Until(start + 21.04);
    EXPECT_EQ(rt->world().Find("Pepper"), nullptr) << "gone 9 s after the third step began";
}

}  // namespace
