// The space claw on a claw hook: a caught ball pulled up into the beam, the rise 1.33 s after
// the decision either way, and a caught prop ball (here a thunder ball) that strikes the claw
// on the way up: dizzy sound, lightning for 2.5 s, soot fading in and out over 1 s each.
#include "tests/play/ClawFixture.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "themes/SpaceClaw.h"
#include "themes/ThunderBall.h"

namespace {

using clawtest::ClawTest;

// One bone and a list of named durations are enough, because the tests read only which animation
// is on track 0. The character, both waves and the thunder ball's cloud share this text, so it has
// to hold the names used by all of them.
constexpr const char* kClawSkeleton = R"({"bones": [{"name": "root"}], "animations": {
    "idle": {"duration": 1}, "idle-wink": {"duration": 0.5}, "yawn": {"duration": 1}, "happy": {"duration": 0.6},
    "lightning": {"duration": 1.2}, "catch": {"duration": 0.5}, "motion": {"duration": 0.8}}})";

// Puts a SpaceClaw beside the hook that ClawTest provides and connects the two through the hook's
// events. Tests call StartHookDown, step frames and then read the outcome from the log, the
// animation tracks and the active flags; they do not call the SpaceClaw handlers themselves.
class SpaceClawTest : public ClawTest {
protected:
    SpaceClaw* space = nullptr;
    SkeletonAnimation *character = nullptr, *front = nullptr, *back = nullptr;
    GameObject *effector = nullptr, *lightning = nullptr;
    std::vector<SpriteRenderer*> soot;

    // SetUp registers space_test before the first call here, and the name is assigned before
    // Initialize runs.
    SkeletonAnimation* Anim(const std::string& name) {
        auto* a = rt.world().CreateObject(name, &clawObject->transform())->AddComponent<SkeletonAnimation>();
        a->skeletonName = "space_test";
        a->Initialize();
        return a;
    }
    void SetUp() override {
        ClawTest::SetUp();
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("space_test", kClawSkeleton));
        space = clawObject->AddComponent<SpaceClaw>();
        space->_clawHook = hook;
        space->clawAnim = character = Anim("Character");
        space->waveFrontAnim = front = Anim("WaveFront");
        space->waveBackAnim = back = Anim("WaveBack");
        effector = rt.world().CreateObject("UpEffector", &clawObject->transform());
        // Effector and lightning begin inactive, so finding one active later means it was switched
        // on during the catch or the strike.
        effector->SetActive(false);
        space->UpEffector = effector;
        lightning = rt.world().CreateObject("Lightning", &clawObject->transform());
        lightning->SetActive(false);
        space->m_LightAnim = lightning;
        for (auto* name : {"Soot1", "Soot2"}) {
            auto* sr = rt.world().CreateObject(name, &clawObject->transform())->AddComponent<SpriteRenderer>();
            // Only alpha is cleared, so the fade can be measured from 0 up to 1 and back.
            sr->color.a = 0;
            soot.push_back(sr);
            space->dirts.emplace_back(&sr->gameObject());
        }
        // The hook decides when each phase begins and SpaceClaw only answers. Leaving out one of
        // these four listeners would silence that phase without stopping the hook.
        hook->clawIdle.AddListener([this] { space->ClawIdle(); });
        hook->clawDownword.AddListener([this] { space->ClawDownward(); });
        hook->clawCatchBall.AddListener([this] { space->ClawCatch(); });
        hook->clawUpword.AddListener([this] { space->ClawUpward(); });
        // One frame runs with everything wired before a test body begins.
        Frames(1);
    }
    // Gives an empty string when there is no state or nothing plays on track 0, so a comparison
    // with an expected name fails instead of dereferencing null.
    static std::string Current(SkeletonAnimation* a) {
        auto e = a->state() ? a->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
    // Counts matching lines since the log began, so the expected numbers are running totals and
    // not counts since the last check.
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SpaceClawTest, ABallIsPulledUpIntoTheBeamAndTheRiseStarts133SecondsAfterTheCatch) {
    CapsuleBall* ball = Ball("Ball", {0.0f, 2.1f});
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal) << "no start lock";
    hook->StartHookDown();
    Frames(6);
    EXPECT_EQ(Current(character), "happy");
    EXPECT_EQ(Logged("audio clip : catcher_down_vacuum"), 1);
    FramesUntilDecided();
    ASSERT_EQ(space->caughtBall.get(), ball);
    EXPECT_EQ(Current(front), "catch");
    EXPECT_EQ(Current(back), "catch");
    EXPECT_EQ(Current(character), "happy") << "the character itself does not play the catch";
    EXPECT_EQ(Logged("audio clip : catch_vacuum"), 1);
    Frames(12);  // 0.24 s
    EXPECT_EQ(ball->transform().parent(), &clawObject->transform());
    EXPECT_TRUE(effector->activeSelf());
    // 12 + 53 frames make 1.30 s since the decision and two more make 1.34 s. The pair brackets
    // 1.33 s, which is not a whole number of frames.
    Frames(53);  // 1.30 s
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_FALSE(effector->activeSelf());
    // The height is local to the claw, because the ball became its child during the pull.
    EXPECT_NEAR(ball->transform().localPosition().y, -2.5f, 1e-3f);
    EXPECT_EQ(Current(character), "idle");
    EXPECT_FALSE(space->caughtBall);
    EXPECT_FALSE(lightning->activeSelf());
}

TEST_F(SpaceClawTest, AnEmptyCatchRisesAfter133Seconds) {
    hook->StartHookDown();
    FramesUntilDecided(400);
    EXPECT_EQ(Logged("audio clip : empty_vacuum"), 1);
    EXPECT_EQ(Logged("audio clip : catch_vacuum"), 0);
    // The same bracket as for a caught ball, 65 frames and then 67, shows that the wait does not
    // depend on what was caught.
    Frames(65);
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(Current(character), "idle");
}

TEST_F(SpaceClawTest, ACaughtThunderBallStrikesTheClawWithLightningAndSoot) {
    CapsuleBall* prop = Ball("Thunder", {0.0f, 2.1f}, CapsuleKind::PropBall);
    auto* thunder = prop->gameObject().AddComponent<ThunderBall>();
    GameObject* cloudObject = rt.world().CreateObject("Cloud", &prop->transform());
    auto* cloud = cloudObject->AddComponent<SkeletonAnimation>();
    cloud->skeletonName = "space_test";
    cloud->Initialize();
    thunder->cloudAnim = cloud;
    auto* rain = rt.world().CreateObject("Rain", &prop->transform())->AddComponent<ParticleSystem>();
    rain->playOnAwake = false;
    thunder->cloudParticle = rain;
    // The counter and the lightning hang on the same event, so one count stands for one call of
    // CloudThunderShow.
    int props = 0;
    prop->propEvent.AddListener([&] { ++props; });
    prop->propEvent.AddListener([thunder] { thunder->CloudThunderShow(); });
    Frames(2);
    EXPECT_EQ(Current(cloud), "idle-wink") << "the cloud winks at once";

    hook->StartHookDown();
    FramesUntilDecided();
    // 60 frames are 1.20 s, still inside the wait before the rise; the next 7 bring it to 1.34 s,
    // just past the start.
    Frames(60);
    EXPECT_EQ(props, 0) << "the space claw raises the prop only on the way up";
    Frames(7);
    ASSERT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(props, 1);
    EXPECT_EQ(Current(cloud), "motion");
    EXPECT_EQ(Logged("audio clip : explode"), 1);
    EXPECT_NE(Current(character), "idle");
    // The strike comes half a second into the rise: not yet at 24 frames, done by 26.
    Frames(24);  // 0.48 s
    EXPECT_EQ(Logged("audio clip : wawa_dizzy"), 0);
    EXPECT_FALSE(lightning->activeSelf());
    Frames(2);
    EXPECT_EQ(Logged("audio clip : wawa_dizzy"), 1);
    EXPECT_EQ(Current(character), "lightning");
    EXPECT_TRUE(lightning->activeSelf());
    EXPECT_FALSE(space->caughtBall);
    EXPECT_TRUE(cloudObject->activeSelf());
    // The soot moves in the frame of the strike, so 25 frames make half of its 1 s.
    Frames(23);
    // Two soot steps had passed at the last check and 23 more make 25, so alpha is 25 x 0.02 =
    // 0.5.
    EXPECT_NEAR(soot[0]->color.a, 0.5f, 1e-3f);
    Frames(25);  // 1 s after the strike: the soot is on, the cloud burst into rain
    EXPECT_NEAR(soot[0]->color.a, 1, 1e-3f);
    EXPECT_NEAR(soot[1]->color.a, 1, 1e-3f);
    EXPECT_FALSE(cloudObject->activeSelf());
    EXPECT_TRUE(rain->isEmitting());
    Frames(75);  // 2.48 s after the strike
    EXPECT_TRUE(lightning->activeSelf());
    // This is frame 125 after the strike, and 125 x 0.02 is 2.5 s.
    Frames(1);
    EXPECT_FALSE(lightning->activeSelf()) << "lightning for 2.5 s";
    // One fade step has already been taken: 1 - 0.02 = 0.98. A fade that began a frame later would
    // still show 1.
    EXPECT_NEAR(soot[0]->color.a, 0.98f, 1e-3f) << "the soot fades out from the frame the lightning ends";
    Frames(24);
    EXPECT_NEAR(soot[0]->color.a, 0.5f, 1e-3f);
    // 1 + 24 + 26 steps are 51, one more than the fade needs, so alpha must also stay at 0 once it
    // gets there.
    Frames(26);
    EXPECT_NEAR(soot[0]->color.a, 0, 1e-3f);
    EXPECT_EQ(Logged("audio clip : wawa_dizzy"), 1);
    EXPECT_EQ(props, 1);
    EXPECT_EQ(round->catchBallCount, 0) << "a prop ball wins nothing";
}

}  // namespace
