// The hail: the ice forms 6 s after the call and freezes the catchable balls it closes over
// (cased, out of the physics); no frozen ball, no taps; three taps at least 0.3 s apart crack
// it and free every frozen ball; taps wait while play is stopped, and the ice rain is quiet
// then; the claw stops on the block.
#include "tests/play/ClawFixture.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "themes/HailFreeze.h"

namespace {

using clawtest::ClawTest;

// Builds the hail in code on top of the claw scene. The base class supplies the balls, the claw,
// the round and the captured log.
class HailFreezeTest : public ClawTest {
protected:
    HailFreeze* hail = nullptr;
    GameObject* ice = nullptr;
    GameObject* effect = nullptr;

    void SetUp() override {
        ClawTest::SetUp();
        GameObject* floor = rt.world().CreateObject("Floor");
        // With a height of 1, this centre puts the top of the floor at y 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        floor->AddComponent<BoxCollider2D>()->SetSize({30, 1});

        GameObject* hailObject = rt.world().CreateObject("Hail");
        hail = hailObject->AddComponent<HailFreeze>();
        hail->hailAnim = rt.world().CreateObject("Block", &hailObject->transform())->AddComponent<SkeletonAnimation>();
        auto* particle = rt.world().CreateObject("Stones", &hailObject->transform())->AddComponent<ParticleSystem>();
        // Without this the stones might play from the start, and the check that they wait 3 s
        // would mean nothing.
        particle->playOnAwake = false;
        hail->hailParticle = particle;
        ice = rt.world().CreateObject("IceTrigger", &hailObject->transform());
        ice->transform().SetPosition({-3, 0.6f, 0});
        auto* box = ice->AddComponent<BoxCollider2D>();
        // Covers x from -4.5 to -1.5 and y from -0.1 to 1.3. Balls at x -3.5 and -2.5 lie inside
        // and one at x 3 lies outside. The floor also reaches into the box, yet it must not be
        // counted among the frozen balls.
        box->SetSize({3, 1.4f});
        box->SetTrigger(true);
        ice->SetActive(false);
        hail->iceTrigger = ice;
        effect = rt.world().CreateObject("Burst", &hailObject->transform());
        effect->SetActive(false);
        hail->effectTrigger = effect;
    }
    // A catchable ball lying on the floor, with its ice casing hidden.
    CapsuleBall* LyingBall(const std::string& name, float x) {
        CapsuleBall* ball = Ball(name, {x, 0.3f});
        ball->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
        GameObject* casing = rt.world().CreateObject("Ice", &ball->transform());
        casing->SetActive(false);
        ball->iceAnim = casing->AddComponent<SkeletonAnimation>();
        return ball;
    }
    // Turns seconds into frames at 50 a second. The added 0.5 rounds to the nearest frame, since a
    // product just under a whole number would otherwise lose one: 0.28 gives 14.
    void Seconds(double s) { Frames(static_cast<int>(s * 50 + 0.5)); }
    // Counts matching lines since the log began, not since the last call. It matches part of a
    // line, so "click_ice" covers click_ice01, 02 and 03 together.
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    // Works only for balls made by LyingBall, or others whose iceAnim is set.
    bool Cased(CapsuleBall* b) const { return b->iceAnim->gameObject().activeSelf(); }
};

}  // namespace

TEST_F(HailFreezeTest, TheIceFormsAfterTheHailAndFreezesTheBallsUnderIt) {
    CapsuleBall* under = LyingBall("Under", -3.5f);
    CapsuleBall* alsoUnder = LyingBall("AlsoUnder", -2.5f);
    CapsuleBall* aside = LyingBall("Aside", 3);
    Frames(1);
    hail->Hailing();
    // The counts add up from the call: 149 frames is 2.98 s, 150 is 3 s for the stones, 245 is 4.9
    // s for the sound and 300 is 6 s for the ice. Each event is checked one frame early and then
    // on its frame.
    Frames(149);
    EXPECT_FALSE(hail->hailParticle->isPlaying()) << "the stones start 3 s in";
    Frames(1);
    EXPECT_TRUE(hail->hailParticle->isPlaying());
    Frames(94);
    EXPECT_EQ(Logged("audio clip : anm_icerain"), 0);
    Frames(1);
    EXPECT_EQ(Logged("audio clip : anm_icerain"), 1) << "1.9 s after the stones";
    Frames(54);
    EXPECT_FALSE(ice->activeSelf());
    Frames(1);
    EXPECT_TRUE(ice->activeSelf()) << "6 s after the call";
    // Gives the physics time to report which balls the newly active trigger overlaps.
    Frames(2);
    for (CapsuleBall* b : {under, alsoUnder}) {
        SCOPED_TRACE(b->gameObject().name());
        EXPECT_TRUE(b->isFrozen);
        EXPECT_FALSE(b->GetComponent<Rigidbody2D>()->isSimulating());
        EXPECT_TRUE(Cased(b));
    }
    EXPECT_FALSE(aside->isFrozen);
    EXPECT_FALSE(Cased(aside));
    EXPECT_EQ(hail->frozenBalls.size(), 2u);
    EXPECT_FALSE(ice->GetComponent<BoxCollider2D>()->isTrigger) << "closed over its balls, the block is solid";
    EXPECT_TRUE(hail->canClick);
}

TEST_F(HailFreezeTest, HailThatFreezesNoBallAllowsNoTap) {
    CapsuleBall* aside = LyingBall("Aside", 3);
    Frames(1);
    hail->Hailing();
    Seconds(7);
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_FALSE(aside->isFrozen);
    EXPECT_FALSE(hail->canClick);
    // Five taps half a second apart would be more than enough to crack the ice if they counted, so
    // the refusal can come only from there being no frozen ball.
    for (int i = 0; i < 5; ++i) {
        hail->ClickIce();
        Seconds(0.5);
    }
    EXPECT_EQ(hail->clickCount, 0);
    EXPECT_EQ(Logged("audio clip : click_ice"), 0);
    EXPECT_TRUE(ice->activeSelf());
    EXPECT_TRUE(ice->GetComponent<BoxCollider2D>()->isTrigger);
}

TEST_F(HailFreezeTest, ThreeTapsAtLeastATenthsApartCrackTheIceAndFreeEveryBall) {
    CapsuleBall* under = LyingBall("Under", -3.5f);
    CapsuleBall* alsoUnder = LyingBall("AlsoUnder", -2.5f);
    Frames(1);
    hail->Hailing();
    // Just past the 6 s at which the ice forms, so the balls are already frozen.
    Seconds(6.1);
    ASSERT_EQ(hail->frozenBalls.size(), 2u);

    hail->ClickIce();
    EXPECT_EQ(hail->clickCount, 1);
    EXPECT_EQ(Logged("audio clip : click_ice01"), 1);
    hail->ClickIce();  // too soon: the tap is not taken
    EXPECT_EQ(hail->clickCount, 1);
    Seconds(0.28);
    hail->ClickIce();
    EXPECT_EQ(hail->clickCount, 1) << "0.28 s is too soon";
    // This makes 0.32 s since the counted tap but only 0.04 s since the refused one. The next tap
    // is taken, so a refused tap must not restart the wait.
    Seconds(0.04);
    hail->ClickIce();
    EXPECT_EQ(hail->clickCount, 2);
    EXPECT_EQ(Logged("audio clip : click_ice02"), 1);
    EXPECT_TRUE(under->isFrozen) << "two taps do not crack it";
    EXPECT_TRUE(ice->activeSelf());
    Seconds(0.32);
    hail->ClickIce();
    EXPECT_EQ(hail->clickCount, 3);
    EXPECT_EQ(Logged("audio clip : click_ice03"), 1);
    EXPECT_FALSE(ice->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    for (CapsuleBall* b : {under, alsoUnder}) {
        SCOPED_TRACE(b->gameObject().name());
        EXPECT_FALSE(b->isFrozen);
        EXPECT_TRUE(b->GetComponent<Rigidbody2D>()->isSimulating());
        EXPECT_FALSE(Cased(b));
    }
    EXPECT_TRUE(hail->frozenBalls.empty());
    Seconds(0.3);
    // Searched by path, inactive objects included, so that null means the burst is gone and not
    // merely hidden. The stored pointer could not tell.
    EXPECT_EQ(rt.world().FindIncludingInactive("Hail/Burst"), nullptr) << "the burst lasts 0.2 s";
    EXPECT_NE(rt.world().Find("Hail"), nullptr);
    Seconds(0.8);
    EXPECT_EQ(rt.world().Find("Hail"), nullptr) << "the hail is gone 1 s after the crack";
    // The freed balls must not hang under the hail, or they would vanish along with it.
    EXPECT_NE(rt.world().Find("Under"), nullptr);
}

TEST_F(HailFreezeTest, TapsWaitWhilePlayIsStopped) {
    LyingBall("Under", -3);
    Frames(1);
    hail->Hailing();
    Seconds(6.1);
    ASSERT_TRUE(hail->canClick);
    round->SetCanPlay(false);
    hail->ClickIce();
    EXPECT_EQ(hail->clickCount, 0);
    round->SetCanPlay(true);
    // Follows the refused tap with no frame between, so a tap made while play is stopped must not
    // start the 0.3 s wait either.
    hail->ClickIce();
    EXPECT_EQ(hail->clickCount, 1);
}

TEST_F(HailFreezeTest, TheIceRainIsQuietWhileAPanelHoldsThePlay) {
    // 16000 samples at 8000 a second make a 2 s clip. It is registered so that a source really
    // plays and its volume can be read, where the other tests look only at the log.
    rt.Module<AudioModule>().AddClip(AudioClip::FromFloat("anm_icerain", std::vector<float>(16000, 0.2f), 1, 8000));
    for (bool panelOpen : {false, true}) {
        SCOPED_TRACE(panelOpen ? "panel open" : "playing");
        round->SetCanPlay(!panelOpen);
        // Clears what may remain of the previous pass, so the 5 s below are counted from the new
        // call alone.
        hail->StopSequence("Hailing");
        hail->Hailing();
        // The sound starts at 4.9 s, so it is caught 0.1 s in. It must start in both passes, which
        // means that the hail itself goes on while play is stopped.
        Seconds(5);
        AudioSource* rain = nullptr;
        for (AudioSource* s : rt.world().FindObjectsOfType<AudioSource>())
            if (s->clipName == "anm_icerain" && s->isPlaying()) rain = s;
        ASSERT_NE(rain, nullptr);
        EXPECT_FLOAT_EQ(rain->volume, panelOpen ? 0.3f : 1.f);
        // Reaches 8 s, past the clip's end at about 6.9 s, so the next pass cannot pick up this
        // pass's source.
        Seconds(3);  // the clip has ended
    }
}

TEST_F(HailFreezeTest, AClawDroppedOnTheBlockCatchesNothing) {
    // The block now spans x from -1.5 to 1.5 with its top at y 1.3, and the ball lies inside it.
    ice->transform().SetPosition({0, 0.6f, 0});  // under the claw
    CapsuleBall* under = LyingBall("Under", 0);
    Frames(1);
    hail->Hailing();
    Seconds(6.1);
    // The block turns solid only after freezing a ball. Without one it would stay a trigger and
    // could not stop the claw.
    ASSERT_TRUE(under->isFrozen);
    hook->StartHookDown();
    FramesUntilDecided(400);
    EXPECT_EQ(hook->catchState, CatchState::CatchEmpty);
    EXPECT_FALSE(hook->capsuleBallTran);
    EXPECT_GT(ClawY(), 1) << "stopped on the ice";
}
