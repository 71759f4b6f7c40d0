// A won toy: the voice it speaks and how that voice fades on the award panel, its flight to
// the album button (or its shrink without one), and the album's one performance per tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "play/CapsuleToys.h"

namespace {

// "bounce" (1.5 s) is the skeleton's first animation, "spin" (1 s) its second.
const char* kToySkeleton = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 1}],
  "animations": {
    "bounce": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.5, "x": 0, "y": 0.5}]}}},
    "spin": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 360}]}}}
  }
})";

// Each test gets a new fixture and with it a new Runtime, so the absolute times passed to To count
// from that test's own start.
class CapsuleToysTest : public ::testing::Test {
protected:
    Runtime rt;

    void SetUp() override {
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("toy", kToySkeleton));
        App::EnsureRoot();
        // The lengths matter to the tests. toy_voice lasts 5 s, longer than the 4.5 s performance,
        // so its early end can only come from being stopped.
        AddClip("doll_default", 2);
        AddClip("toy_voice", 5);
        AddClip("toy_hum", 1);
        AddClip("toy_squeak", 1);
        AddClip("wawa_flytoshowcase", 0.6f);
    }
    void AddClip(const std::string& name, float seconds) {
        // One channel at 8000 samples a second, so 0.6 s makes about 4800 samples. The constant
        // level is enough, since the tests look at sources and volumes and not at the sound
        // itself.
        std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.2f);
        rt.Module<AudioModule>().AddClip(AudioClip::FromFloat(name, samples, 1, 8000));
    }
    // The skeleton sits on a child object, as CapsuleToys is expected to find it there. The "toy"
    // skeleton data must already be in the cache, which SetUp sees to.
    CapsuleToys* Toy(const std::string& animation, const std::string& voice, float voiceDelay = 0) {
        GameObject* g = rt.world().CreateObject("machine-4-2");
        g->transform().SetPosition({0, -0.27f, 0});
        auto* skeleton = rt.world().CreateObject("Skeleton", &g->transform())->AddComponent<SkeletonAnimation>();
        skeleton->skeletonName = "toy";
        skeleton->animationName = animation;
        auto* toy = g->AddComponent<CapsuleToys>();
        toy->audioName = voice;
        toy->audioDelayTime = voiceDelay;
        return toy;
    }
    // Null means the scene has no source for that clip, which the tests read as not yet started or
    // already released.
    AudioSource* Voice(const std::string& clip) { return App::Audio()->SceneSource(clip); }
    // Runs to `t` seconds after the test's start.
    void To(double t) { rt.Advance(t - rt.clock().time()); }
};

TEST_F(CapsuleToysTest, RevealPlaysTheSkeletonsOwnAnimationAndAToyWithoutAVoiceSpeaksTheDefault) {
    struct Case {
        std::string animation, expected;
        float period;
    };
    // With no animation named, the skeleton's first one is its own.
    for (const Case& c : {Case{"spin", "spin", 1}, Case{"", "bounce", 1.5f}}) {
        CapsuleToys* toy = Toy(c.animation, "", 0.4f);
        toy->Reveal();
        // The second case starts later on the same clock, so its times are taken from here rather
        // than from zero.
        double start = rt.clock().time();
        EXPECT_FLOAT_EQ(toy->transform().localScale().x, 0.4f);
        auto entry = toy->skeleton->state()->GetCurrent(0);
        ASSERT_TRUE(entry) << c.animation;
        EXPECT_EQ(entry->name(), c.expected);
        EXPECT_TRUE(entry->loop);
        // The period is the length of the chosen animation: 1 s for "spin", 1.5 s for "bounce".
        EXPECT_FLOAT_EQ(toy->loopPeriod, c.period);

        To(start + 0.35);
        EXPECT_EQ(Voice("doll_default"), nullptr) << "not before its delay";
        EXPECT_NEAR(toy->transform().localScale().x, 0.58f, 0.05f);
        To(start + 0.45);
        ASSERT_NE(Voice("doll_default"), nullptr);
        EXPECT_EQ(toy->voiceSource.get(), Voice("doll_default"));
        // The empty name has been replaced by the default clip's name on the component itself.
        EXPECT_EQ(toy->audioName, "doll_default");
        EXPECT_FLOAT_EQ(toy->transform().localScale().x, 0.58f);

        toy->Vanish();
        rt.Advance(0.1);
        // The clip lasts 2 s and began about 0.4 s after the reveal, so it would still be sounding
        // had Vanish not ended it. The next case also needs it gone for its own check that nothing
        // plays before the delay.
        EXPECT_EQ(Voice("doll_default"), nullptr);
        EXPECT_FALSE(toy->IsInvoking("PlayAudio"));
    }
}

TEST_F(CapsuleToysTest, TheAwardVoiceFadesEvery4Point5SecondsAndThenPlaysOnSilently) {
    // Voices of 1 s every 1.5 s: sampled 0.75 s into a period, both are playing.
    CapsuleToys* toy = Toy("bounce", "toy_hum");
    toy->anotherAudioName = "toy_squeak";
    // Shifts the second voice to 0.5 to 1.5 s of each period, while the first takes 0 to 1 s; they
    // overlap between 0.5 and 1 s.
    toy->anotherAudioDelayTime = 0.5f;
    toy->Reveal();
    // One volume for each 4.5 s step, which is three 1.5 s periods. The second zero checks that
    // the fade stays at silence once it gets there.
    const float expected[] = {1, 0.6f, 0.3f, 0.15f, 0.05f, 0, 0};
    for (int i = 0; i < 7; ++i) {
        // Each step's last moment still has the last volume.
        To(4.5 * i + 0.05);
        EXPECT_FLOAT_EQ(toy->voiceVolume, expected[i]) << "start of step " << i;
        // 2.25 is one whole period plus 0.75 s, the middle of the overlap in the step's second
        // period. Both sources therefore exist and were started after the volume changed.
        To(2.25 + 4.5 * i);
        EXPECT_FLOAT_EQ(toy->voiceVolume, expected[i]) << "step " << i;
        ASSERT_NE(toy->voiceSource.get(), nullptr) << "the plays go on at every volume, step " << i;
        EXPECT_FLOAT_EQ(toy->voiceSource->volume, expected[i]) << "step " << i;
        ASSERT_NE(toy->anotherSource.get(), nullptr);
        EXPECT_FLOAT_EQ(toy->anotherSource->volume, expected[i]) << "step " << i;
        To(4.5 * (i + 1) - 0.05);
        EXPECT_FLOAT_EQ(toy->voiceVolume, expected[i]) << "end of step " << i;
    }
}

TEST_F(CapsuleToysTest, FlyingToTheAlbumButtonSoundsAfter0Point2AndArrivesSmallAfter1Second) {
    GameObject* button = rt.world().CreateObject("CollectionOpenBtn");
    button->transform().SetPosition({11.6f, 4.7f, 0});
    CapsuleToys* toy = Toy("bounce", "toy_voice");
    toy->Reveal();
    To(2);
    // Called at 2 s, so the sound and the flight are due at 2.2 and the arrival at 3.0, leaving
    // 0.8 s for the flight itself.
    toy->FlyAway(&button->transform());

    To(2.15);
    EXPECT_EQ(Voice("wawa_flytoshowcase"), nullptr);
    EXPECT_NEAR(toy->transform().position().x, 0, 1e-4) << "the flight waits 0.2 s too";
    To(2.25);
    ASSERT_NE(Voice("wawa_flytoshowcase"), nullptr);
    EXPECT_TRUE(Voice("wawa_flytoshowcase")->isPlaying());
    To(2.6);
    Vec3 mid = toy->transform().position();
    EXPECT_GT(mid.x, 0.5f);
    EXPECT_LT(mid.x, 11);
    // Held so that the last check can tell a deactivated object from a destroyed one.
    Ref<GameObject> object(&toy->gameObject());
    // Runs frame by frame to catch the moment the toy goes and to check the voice on every frame
    // until then. The 3.5 s limit ends the loop if the toy never goes.
    while (object->activeSelf() && rt.clock().time() < 3.5) {
        ASSERT_NE(Voice("toy_voice"), nullptr) << "speaking on the way, at " << rt.clock().time();
        rt.Frame(1.0 / 60);
    }
    EXPECT_NEAR(rt.clock().time(), 3.0, 0.02) << "gone 1 s after the close";
    Vec3 p = toy->transform().position();
    EXPECT_NEAR(p.x, 11.6f, 0.05f);
    // The flight ends 0.3 below the button's centre: 4.7 - 0.3 = 4.4.
    EXPECT_NEAR(p.y, 4.4f, 0.05f);
    EXPECT_NEAR(toy->transform().localScale().x, 0.15f, 0.01f);
    rt.Advance(0.05);
    EXPECT_EQ(Voice("toy_voice"), nullptr) << "the voice goes with the toy";
    EXPECT_FALSE(toy->IsInvoking("PlayAudio"));
    EXPECT_TRUE(object) << "deactivated, not destroyed";
}

TEST_F(CapsuleToysTest, WithoutAButtonTheToyShrinksAwayIn0Point25Seconds) {
    CapsuleToys* toy = Toy("bounce", "toy_voice");
    toy->Reveal();
    To(1);
    toy->FlyAway(nullptr);
    To(1.2);
    // 1.2 and 1.3 lie on either side of the expected end at 1.25.
    EXPECT_TRUE(toy->gameObject().activeSelf());
    EXPECT_NEAR(toy->transform().position().x, 0, 1e-4);
    To(1.3);
    EXPECT_FALSE(toy->gameObject().activeSelf());
    EXPECT_NEAR(toy->transform().localScale().x, 0.6f, 0.01f);
    EXPECT_EQ(Voice("wawa_flytoshowcase"), nullptr);
}

TEST_F(CapsuleToysTest, AnAlbumTapPerformsAfter0Point5PlusTheDelayAt0Point8For4Point5Seconds) {
    CapsuleToys* toy = Toy("spin", "toy_voice", 0.3f);
    // Performance at 0.5, voice at 0.5 + 0.3 = 0.8, end at 0.5 + 4.5 = 5.0; the checks stand 0.05
    // s to each side of the last two.
    toy->PerformLater();
    To(0.75);
    EXPECT_EQ(Voice("toy_voice"), nullptr);
    To(0.85);
    ASSERT_NE(Voice("toy_voice"), nullptr);
    EXPECT_FLOAT_EQ(Voice("toy_voice")->volume, 0.8f);
    EXPECT_EQ(toy->skeleton->state()->GetCurrent(0)->name(), "spin");
    EXPECT_EQ(toy->volumeStep, 5) << "the award fade is not touched";
    To(4.95);
    EXPECT_NE(Voice("toy_voice"), nullptr);
    To(5.05);
    EXPECT_EQ(Voice("toy_voice"), nullptr) << "released 4.5 s after the performance began";
    EXPECT_FALSE(toy->IsInvoking("PlayAudio"));
    EXPECT_TRUE(toy->skeleton->state()->GetCurrent(0)) << "the animation keeps looping";

    // Tapped again while it performs: stopped, then a whole performance from the new tap.
    To(6);
    // This tap would perform from 6.5 and stop at 11. The tap at 8 performs from 8.5 and stops at
    // 13, so a stop left over from the first would already have silenced the voice by 12.45.
    toy->PerformLater();
    To(8);
    toy->StopPerformance();
    toy->PerformLater();
    To(12.45);
    EXPECT_NE(Voice("toy_voice"), nullptr) << "the first tap's stop does not cut the second";
    To(13.05);
    EXPECT_EQ(Voice("toy_voice"), nullptr);
}

TEST_F(CapsuleToysTest, PlacementsForShowcasesAlbumAndFinishPanel) {
    CapsuleToys* toy = Toy("bounce", "toy_voice");
    toy->offsetX = 0.25f;
    toy->scaleRatio = 0.5f;
    // Neither Reveal nor PerformLater runs before the placements here, so the test sets the
    // skeleton field itself.
    toy->skeleton = toy->gameObject().GetComponentInChildren<SkeletonAnimation>();
    toy->skeleton->sortingOrder = 1010;
    toy->transform().SetLocalPosition({1, 2, 0});
    toy->PlaceInShowcase();
    // offsetX is added to the local x the toy already has: 1 + 0.25.
    EXPECT_FLOAT_EQ(toy->transform().localPosition().x, 1.25f);
    EXPECT_FLOAT_EQ(toy->transform().localScale().y, 0.5f);
    toy->PlaceInAlbum(7);
    EXPECT_FLOAT_EQ(toy->transform().localScale().x, 0.32f);
    // The argument is added to the skeleton's own sorting order: 1010 + 7.
    EXPECT_EQ(toy->skeleton->sortingOrder, 1017);
    toy->Enlarge();
    EXPECT_FLOAT_EQ(toy->transform().localScale().x, 0.75f);
    toy->PopInFinish();
    // The pop starts from nothing at once, whatever scale the toy had, and has reached its full
    // 0.27 by 0.4 s.
    EXPECT_FLOAT_EQ(toy->transform().localScale().x, 0);
    rt.Advance(0.4);
    EXPECT_NEAR(toy->transform().localScale().x, 0.27f, 1e-4);
    toy->PopInShowcase();
    // The offset is added a second time, 1.25 + 0.25, because it counts from the current position;
    // each showcase placement of the same toy moves it further.
    EXPECT_FLOAT_EQ(toy->transform().localPosition().x, 1.5f);
    rt.Advance(0.6);
    EXPECT_NEAR(toy->transform().localScale().x, 0.5f, 1e-4);
}

}  // namespace
