// The mushroom: placed at its theme's position, it grows after its delay, speaks, and from a
// second later puffs smoke at each skeletal "spit", three puffs and no more, then idles and
// shrinks away a second later; a second show puffs three times again.
#include <string>

#include "framework/MgrAudio.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/Mushroom.h"
#include "themes/ThemeShop.h"

namespace {

// Most checks come in pairs one frame either side of an expected moment, so a change of this step
// moves what they can tell apart.
constexpr double kFrame = 0.02;

// The mushroom starts at zero scale, so its growth can be read from the scale alone. The smoke
// lasts 0.2 s and does not loop, which leaves a gap before the next puff 0.8 s later; without that
// gap two puffs would count as one.
const char* kScene = R"({"objects": [
    {"name": "ThemeShop", "components": [{"type": "ThemeShop"}]},
    {"name": "Mushroom", "scale": [0, 0, 1], "components": [
        {"type": "Mushroom", "mushroomAnim": "Mushroom/Anim", "delay": 0.5, "smokeParticle": "Mushroom/Smoke",
         "_themeShop": "ThemeShop", "mushroomPosition": [[-3, 1], [2, 1.5], [4, -1]]}],
     "children": [
        {"name": "Anim", "components": [{"type": "SkeletonAnimation", "skeletonName": "mushroom_test",
                                         "animationName": "idle", "loop": true}]},
        {"name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false, "duration": 0.2,
                                          "looping": false}]}]}]})";

// A puff every 0.8 s of "spit".
const char* kSkeleton = R"({"bones": [{"name": "root"}], "events": {"spit": {}},
    "animations": {"idle": {"duration": 1},
      "spit": {"duration": 0.8, "events": [{"time": 0.4, "name": "spit"}]}}})";

// Runs the scene frame by frame and counts puffs by watching the smoke start.
class MushroomTest : public fwtest::FrameworkTest {
protected:
    Mushroom* mushroom = nullptr;
    int smokes = 0;
    bool wasEmitting = false;

    void SetUp() override {
        FrameworkTest::SetUp();
        // Written before the scene loads, because the scene's animation component asks for
        // mushroom_test by name.
        Write("Resources/Animations/mushroom_test.json", kSkeleton);
        Start();
        AddClip("anm_mushroom", 2);
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "mushroom.json", "e_05"));
        mushroom = rt->world().FindObjectOfType<Mushroom>();
        ASSERT_NE(mushroom, nullptr);
        Frame();
        // Index 1 selects the second of the three places, (2, 1.5). It is set after the first
        // frame, so nothing that frame does can replace it.
        rt->world().FindObjectOfType<ThemeShop>()->themeNumber = 1;
    }
    double Now() const { return rt->clock().time(); }
    // Adds one when the smoke goes from silent to emitting, so a puff spanning several frames
    // counts once. Time has to advance through this method, as a puff that passes in frames run
    // elsewhere is missed.
    void Frame() {
        rt->Frame(kFrame);
        bool emitting = rt->world().Find("Mushroom/Smoke")->GetComponent<ParticleSystem>()->isEmitting();
        smokes += emitting && !wasEmitting;
        wasEmitting = emitting;
    }
    // The small margin keeps rounding in the summed clock from adding a frame when the time is
    // already reached.
    void Until(double t) {
        while (Now() < t - 1e-9) Frame();
    }
    float Scale() { return mushroom->transform().localScale().x; }
    std::string Current() {
        auto* a = rt->world().Find("Mushroom/Anim")->GetComponent<SkeletonAnimation>();
        auto e = a->state() ? a->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
};

TEST_F(MushroomTest, GrowsAtItsThemesPlacePuffsThreeTimesAndShrinksAway) {
    double start = Now();
    mushroom->MushroomShow();
    EXPECT_NEAR(mushroom->transform().position().x, 2, 1e-5f) << "theme 1's place";
    EXPECT_NEAR(mushroom->transform().position().y, 1.5f, 1e-5f);
    // 0.48 s and 0.52 s lie either side of the 0.5 s delay, before which there is neither voice
    // nor growth.
    Until(start + 0.48);
    EXPECT_EQ(App::Audio()->SceneSource("anm_mushroom"), nullptr);
    EXPECT_EQ(Scale(), 0);
    Until(start + 0.52);
    EXPECT_NE(App::Audio()->SceneSource("anm_mushroom"), nullptr);
    Until(start + 1.48);
    EXPECT_EQ(Current(), "idle");
    Until(start + 1.5);
    EXPECT_NEAR(Scale(), 1, 1e-3f);
    Until(start + 1.52);
    EXPECT_EQ(Current(), "spit");
    // The spit clip starts at 1.5 s and fires 0.4 s into each 0.8 s round, so the puffs fall at
    // 1.9, 2.7 and 3.5 s. This is 3.4 s, just before the third.
    Until(start + 1.5 + 0.8 * 2 + 0.3);
    EXPECT_EQ(smokes, 2);
    EXPECT_EQ(Current(), "spit");
    Until(start + 1.5 + 0.8 * 2 + 0.44);  // the third puff
    EXPECT_EQ(smokes, 3);
    EXPECT_EQ(mushroom->puffs(), 3);
    EXPECT_EQ(Current(), "idle");
    // Read after the third puff has been seen, so the waits below count from this check.
    double third = Now();
    Until(third + 0.98);
    EXPECT_NEAR(Scale(), 1, 1e-3f) << "a second before it shrinks";
    Until(third + 2.04);
    EXPECT_NEAR(Scale(), 0, 1e-3f);
    Until(third + 6);
    EXPECT_EQ(smokes, 3) << "no fourth puff";

    // A second show in the same visit puffs its own three.
    mushroom->MushroomShow();
    // The argument is worked out once, so this is a fixed 6 s, enough for a show that is over
    // about 5.5 s after it begins. The puff counter is not reset, hence six.
    Until(Now() + 6);
    EXPECT_EQ(smokes, 6);
    EXPECT_NEAR(Scale(), 0, 1e-3f);
}

}  // namespace
