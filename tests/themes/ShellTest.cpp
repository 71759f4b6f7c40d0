// The seashell: its voice at the theme volume (0.3 while a panel stops play), opened 1.5 s
// after its trigger, one ball on each "spit" of its animation at
// the shell's place, growing from 0.7, six at most (a late spit brings nothing), closing
// 0.6 s after the sixth and hidden 10 s after the trigger.
#include <string>
#include <vector>

#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/AddCapsule.h"
#include "framework/MgrAudio.h"
#include "platform/audio/AudioSource.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/Shell.h"

namespace {

constexpr double kFrame = 0.02;

// The ball is a prefab that the scene refers to by the name Ball. The fixture writes it to a file
// of that name for the refill to find.
const char* kBall = R"({"name": "Ball", "components": [{"type": "CapsuleBall", "capsuleKind": "PropBall"}]})";

// The path ends at x 0 after 1 s, before the shell opens at 1.5 s. Balls are thus expected at x 0,
// the end of the path, and not at -12 where the carrier starts.
const char* kScene = R"({"objects": [
    {"name": "GameManage", "components": [{"type": "GameManage"}]},
    {"name": "Refill", "components": [{"type": "AddCapsule", "coinObject": "Ball",
        "capsuleBallObjects": ["Ball"], "payCapsuleBall": "Ball"}]},
    {"name": "Path", "children": [{"name": "W0", "position": [-12, 7]}, {"name": "W1", "position": [0, 7]}]},
    {"name": "Shell", "components": [
        {"type": "MyPathMove", "paths": ["Path/W0", "Path/W1"], "duration": 1, "pathType": "Linear"},
        {"type": "Shell", "m_Shell": "Shell/Carrier", "shellAnim": "Shell/Carrier/Anim", "_PathMove": "Shell",
         "_AddCapsule": "Refill"}],
     "children": [{"name": "Carrier", "position": [-12, 7], "children": [{"name": "Anim", "components": [
        {"type": "SkeletonAnimation", "skeletonName": "shell_test", "animationName": "loop", "loop": false}]}]}]}]})";

// One spit every 0.5 s, the first 0.25 s into the loop.
const char* kSkeleton = R"({"bones": [{"name": "root"}], "events": {"spit": {}},
    "animations": {"loop": {"duration": 1}, "spit": {"duration": 0.5, "events": [{"time": 0.25, "name": "spit"}]}}})";

// Writes the prefab and the skeleton as resource files, starts the framework and loads the shell's
// scene. Its Until steps the clock and also records and checks each new ball, so the tests have to
// advance time through it.
class ShellTest : public fwtest::FrameworkTest {
protected:
    Shell* shell = nullptr;
    void SetUp() override {
        FrameworkTest::SetUp();
        // The files are written before Start, so they are in place when the scene asks for them.
        Write("Resources/Prefabs/Ball.json", kBall);
        Write("Resources/Animations/shell_test.json", kSkeleton);
        Start();
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "shell.json", "e_02"));
        shell = rt->world().FindObjectOfType<Shell>();
        ASSERT_NE(shell, nullptr);
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    GameObject& Anim() { return *rt->world().FindIncludingInactive("Shell/Carrier/Anim"); }
    // Gives an empty string when nothing plays, so the result can be compared without a null
    // check.
    std::string Current() {
        auto* a = Anim().GetComponent<SkeletonAnimation>();
        auto e = a->state() ? a->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
    // Runs parallel to balls: entry i is the time at which ball i was first seen.
    std::vector<double> appeared;
    std::vector<GameObject*> balls;
    // After each frame, looks for balls not seen before, notes their time and checks their parent,
    // place and size. Looking each frame matters because a ball starts growing at once.
    void Until(double t) {
        while (Now() < t - 1e-9) {
            rt->Frame(kFrame);
            for (CapsuleBall* b : rt->world().FindObjectsOfType<CapsuleBall>()) {
                bool known = false;
                for (auto* g : balls) known = known || g == &b->gameObject();
                if (known) continue;
                balls.push_back(&b->gameObject());
                appeared.push_back(Now());
                EXPECT_EQ(b->transform().parent(), nullptr) << "at the scene root";
                EXPECT_NEAR(b->transform().position().x, 0, 1e-3f) << "where the shell is";
                // A ball grows from 0.7 to 1 in 0.5 s. When first seen it has grown for one frame:
                // 0.7 + 0.3 * 0.02 / 0.5 = 0.712.
                EXPECT_NEAR(b->transform().localScale().x, 0.7f + 0.3f * kFrame / 0.5f, 1e-3f);
            }
        }
    }
};

}  // namespace

TEST_F(ShellTest, SpitsSixBallsOnItsSpitEventsThenClosesAndHides) {
    EXPECT_FALSE(Anim().activeSelf());
    double t0 = Now();
    shell->ShellAddCapsule();
    EXPECT_TRUE(Anim().activeSelf());
    EXPECT_EQ(Current(), "loop");
    EXPECT_TRUE(Logged("audio clip : anm_shell"));
    // All six balls are already chosen at the trigger, before the first spit.
    ASSERT_EQ(shell->batchTemplates.size(), 6u);
    Until(t0 + 1.5 - kFrame);
    EXPECT_TRUE(balls.empty());
    Until(t0 + 1.55);
    EXPECT_EQ(Current(), "spit");
    // The sixth ball is due at 1.5 + 0.25 + 5 * 0.5 = 4.25 s and the closing at 4.85 s. Waiting
    // until 6 s leaves time for a seventh spit to show up wrongly.
    Until(t0 + 6);
    ASSERT_EQ(balls.size(), 6u) << "six and no more, though it kept spitting";
    // The opening comes at 1.5 s, the first spit event 0.25 s into the animation and the others
    // 0.5 s apart, giving 1.75, 2.25, 2.75 and so on.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(appeared[i] - t0, 1.5 + 0.25 + 0.5 * static_cast<double>(i), 2 * kFrame);
    EXPECT_EQ(Current(), "loop") << "closed 0.6 s after the sixth";
    // The hiding is counted from the trigger and not from the closing, so it is bracketed around
    // 10 s.
    Until(t0 + 9.95);
    EXPECT_TRUE(Anim().activeSelf());
    Until(t0 + 10.05);
    EXPECT_FALSE(Anim().activeSelf());
    EXPECT_EQ(shell->deliveredCount, 6);
}

TEST_F(ShellTest, SpeaksQuietlyWhileAPanelStopsPlay) {
    AddClip("anm_shell", 1);
    GameManage* round = GameManage::Instance();
    ASSERT_NE(round, nullptr);
    // Play is stopped before the trigger, so the voice should start at the lower volume.
    round->SetCanPlay(false);  // the award panel or the shop is open
    shell->ShellAddCapsule();
    AudioSource* voice = App::Audio()->SceneSource("anm_shell");
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->volume, 0.3f);
    double t0 = Now();
    // The shell's visit takes 10 s, so waiting 10.5 s lets the first one end before the second
    // trigger.
    Until(t0 + 10.5);
    round->SetCanPlay(true);
    shell->ShellAddCapsule();
    // The source is looked up again, so the check does not depend on the second voice reusing the
    // first one's source.
    voice = App::Audio()->SceneSource("anm_shell");
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->volume, 1);
}
