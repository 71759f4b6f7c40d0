// The fishing-net claw on a claw hook: the hum going down and up under water and not in the
// harbour themes (shop index 1 and 3) while the catch sounds play in every theme; a caught
// ball scooped in through the net's mouth and carried up smaller, the rise 0.58 + 0.15 + 0.6 s
// after the decision; an empty catch rising after 1.33 s; a prop ball raised at once.
#include "tests/play/ClawFixture.h"

#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "themes/FishingNetClaw.h"
#include "themes/ThemeShop.h"

namespace {

using clawtest::ClawTest;

constexpr const char* kNetSkeleton = R"({"bones": [{"name": "root"}], "animations": {
    "idle": {"duration": 1}, "idle-wink": {"duration": 0.5}, "yawn": {"duration": 1}, "happy": {"duration": 0.6},
    "catch": {"duration": 0.5}}})";

class FishingNetClawTest : public ClawTest {
protected:
    FishingNetClaw* net = nullptr;
    ThemeShop* shop = nullptr;
    SkeletonAnimation* character = nullptr;

    void SetUp() override {
        ClawTest::SetUp();
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("net_test", kNetSkeleton));
        shop = rt.world().CreateObject("ThemeShop")->AddComponent<ThemeShop>();
        shop->SetEnabled(false);  // only its theme number is read here
        net = clawObject->AddComponent<FishingNetClaw>();
        net->_clawHook = hook;
        net->_themeShop = shop;
        character = rt.world().CreateObject("Net", &clawObject->transform())->AddComponent<SkeletonAnimation>();
        character->skeletonName = "net_test";
        character->Initialize();
        net->clawAnim = character;
        hook->clawIdle.AddListener([this] { net->ClawIdle(); });
        hook->clawDownword.AddListener([this] { net->ClawDownward(); });
        hook->clawCatchBall.AddListener([this] { net->ClawCatch(); });
        hook->clawUpword.AddListener([this] { net->ClawUpward(); });
        Frames(1);
    }
    std::string Current() {
        auto e = character->state() ? character->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(FishingNetClawTest, HumsOnlyUnderWaterWhileTheCatchSoundsPlayInEveryTheme) {
    struct Case {
        int theme;
        bool hums;
    };
    for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE("theme index " + std::to_string(c.theme));
        shop->themeNumber = c.theme;
        logs.clear();
        int before = catches;
        net->ClawDownward();
        EXPECT_EQ(Current(), "happy");
        net->ClawCatch();  // no ball held: an empty catch
        EXPECT_EQ(Current(), "catch");
        net->ClawUpward();
        EXPECT_EQ(Logged("audio clip : catcher_down_underwater"), c.hums ? 1 : 0);
        EXPECT_EQ(Logged("audio clip : catcher_up_underwater"), c.hums ? 1 : 0);
        EXPECT_EQ(Logged("audio clip : wawa_laugh"), 1) << "it laughs going down in every theme";
        EXPECT_EQ(Logged("audio clip : catch_empty"), 1) << "the catch sounds in every theme";
        EXPECT_EQ(catches, before);
        EXPECT_EQ(Current(), "idle");
        Frames(70);  // let the empty catch's rise request pass
    }
}

TEST_F(FishingNetClawTest, ABallIsScoopedThroughTheMouthIntoTheNetAndTheRiseFollows) {
    CapsuleBall* ball = Ball("Ball", {0.0f, 2.1f});
    hook->StartHookDown();
    Frames(6);
    EXPECT_EQ(Logged("audio clip : catcher_down_underwater"), 1);
    FramesUntilDecided();
    ASSERT_EQ(net->caughtBall.get(), ball);
    EXPECT_EQ(Logged("audio clip : catch_web"), 1);
    EXPECT_EQ(Logged("audio clip : catch_empty"), 0);
    EXPECT_EQ(Current(), "catch");
    Frames(28);  // 0.56 s: not yet taken
    EXPECT_EQ(ball->transform().parent(), nullptr);
    Frames(2);
    ASSERT_EQ(ball->transform().parent(), &clawObject->transform());
    Frames(7);  // in the mouth 0.15 s after the scoop began
    EXPECT_NEAR(ball->transform().localPosition().y, -3.9f, 0.15f);
    Frames(29);  // 0.6 s into the carry into the net: no rise yet
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(Logged("audio clip : catcher_up_underwater"), 1);
    Frames(20);  // the carry of 0.9 s ends on the way up
    EXPECT_NEAR(ball->transform().localPosition().y, -1.2f, 1e-3f);
    EXPECT_NEAR(ball->transform().localScale().x, 0.6f, 1e-3f);
    EXPECT_FALSE(net->caughtBall);
}

TEST_F(FishingNetClawTest, AnEmptyCatchRisesAfter133SecondsAndAPropIsRaisedAtTheCatch) {
    hook->StartHookDown();
    FramesUntilDecided(400);
    Frames(65);
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);

    // Back at rest: a prop ball raises its event in the frame of the catch.
    while (hook->clawHookState != ClawHookState::Normal || ClawY() < 6.49f) Frames(1);
    CapsuleBall* prop = Ball("Prop", {0.0f, 2.1f}, CapsuleKind::PropBall);
    int props = 0;
    prop->propEvent.AddListener([&] { ++props; });
    catches = 0;
    hook->StartHookDown();
    FramesUntilDecided();
    EXPECT_EQ(props, 1);
}

TEST_F(FishingNetClawTest, IdleGesturesAreAYawnOrAWinkAndNoneWhilePlayIsStopped) {
    int yawns = 0, winks = 0;
    for (int i = 0; i < 40; ++i) {
        net->OtherClawIdle();
        std::string now = Current();
        yawns += now == "yawn";
        winks += now == "idle-wink";
        ASSERT_TRUE(now == "yawn" || now == "idle-wink") << now;
    }
    EXPECT_GT(yawns, 0);
    EXPECT_GT(winks, 0);
    EXPECT_EQ(Logged("audio clip : wawa_tired"), yawns) << "only a yawn sounds tired";
    net->ClawIdle();
    round->SetCanPlay(false);
    net->OtherClawIdle();
    EXPECT_EQ(Current(), "idle");
}

}  // namespace
