// The first machine's scene from the baked content: it loads cleanly, fills itself with 19 or
// 20 balls that settle inside the cabinet, and a drop started by pressing the red button on
// screen goes down, decides, rises and comes back to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "play/CapsuleBall.h"
#include "play/CapsuleKind.h"
#include "play/ClawHook.h"
#include "play/CrawButton.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "themes/PlierClaw.h"
#include "themes/SpaceClaw.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class MachineSceneTest : public ::testing::Test {
protected:
    RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.forceDebugLog = true;  // the lines of the drop are what the test follows
        return s;
    }
    Runtime rt{Settings()};
    std::vector<std::string> logs;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            logs.push_back(text);
            if (level == LogLevel::Error) errors.push_back(text);
        });
        App::Instance();
        GameData::SetFirstPlay("e_01", false);  // a later visit: the first visit's guide holds the button
        ASSERT_TRUE(rt.LoadScene("e_01"));
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    std::vector<CapsuleBall*> Balls() { return rt.world().FindObjectsOfType<CapsuleBall>(); }
    int Logged(const std::string& text) const { return static_cast<int>(std::count(logs.begin(), logs.end(), text)); }
    // Presses and releases where an interface object is (its world position is screen pixels).
    void Tap(GameObject& target) {
        Vec2 at = target.transform().position().xy();
        rt.input().QueueFingerDown(1, at);
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(1, at);
        rt.Frame(kFrame);
    }

    std::vector<std::string> errors;
};

TEST_F(MachineSceneTest, LoadsWithEveryPartWired) {
    rt.Frame(kFrame);  // the theme shop shows the current theme's set, with its claw and joystick
    auto* hook = rt.world().FindObjectOfType<ClawHook>();
    auto* pliers = rt.world().FindObjectOfType<PlierClaw>();
    auto* button = rt.world().FindObjectOfType<CrawButton>();
    auto* joystick = rt.world().FindObjectOfType<RockingBar>();
    ASSERT_TRUE(hook && pliers && button && joystick);
    EXPECT_TRUE(hook->claw && hook->detectTrigger && hook->catchTrigger);
    EXPECT_EQ(pliers->_clawHook.get(), hook);
    EXPECT_EQ(button->clawHook.get(), hook);
    EXPECT_EQ(joystick->clawHook.get(), hook);
    ASSERT_NE(GameManage::Instance(), nullptr);
    EXPECT_EQ(GameManage::Instance()->toyKind, "machine");
    Seconds(1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MachineSceneTest, InitialFillSettlesInsideTheCabinet) {
    Seconds(5);
    auto balls = Balls();
    EXPECT_GE(balls.size(), 19u);
    EXPECT_LE(balls.size(), 20u);
    for (auto* b : balls) {
        Vec3 p = b->transform().position();
        EXPECT_GT(p.x, -4.9f) << b->gameObject().name();
        EXPECT_LT(p.x, 4.9f) << b->gameObject().name();
        EXPECT_GT(p.y, -3.5f) << b->gameObject().name();
        EXPECT_LT(p.y, 0.5f) << b->gameObject().name();  // fallen from the clone points
        EXPECT_TRUE(b->gameObject().CompareTag(CapsuleBall::kCatchableTag)) << b->gameObject().name();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MachineSceneTest, JoystickSteersTheClawUpToTheWallsAndNoFurther) {
    Seconds(3);
    auto* hook = rt.world().FindObjectOfType<ClawHook>();
    GameObject& stick = rt.world().FindObjectOfType<RockingBar>()->gameObject();
    Vec2 at = stick.transform().position().xy();
    for (float dir : {1.0f, -1.0f}) {
        rt.input().QueueFingerDown(1, at);
        rt.Frame(kFrame);
        rt.input().QueueFingerMove(1, at + Vec2{dir * 80, 0});
        Seconds(6);
        float x = hook->transform().position().x;
        EXPECT_GT(x * dir, 2.5f);          // it went most of the way
        EXPECT_LT(x * dir + 1.1f, 4.85f);  // and its open arms stay inside the cabinet
        rt.input().QueueFingerUp(1, at + Vec2{dir * 80, 0});
        rt.Frame(kFrame);
        EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    }
}

TEST_F(MachineSceneTest, ButtonPressDropsTheClawAndItComesBackToRest) {
    Seconds(4);  // the fill has settled and the start delay is over
    auto* hook = rt.world().FindObjectOfType<ClawHook>();
    ASSERT_NE(hook, nullptr);
    ASSERT_EQ(hook->clawHookState, ClawHookState::Normal);
    size_t before = Balls().size();
    Tap(rt.world().FindObjectOfType<CrawButton>()->gameObject());
    EXPECT_EQ(Logged("ClawHookDownword"), 1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);

    float lowest = hook->transform().position().y;
    for (int i = 0; i < 60 * 15 && Logged("待机") == 0; ++i) {
        rt.Frame(kFrame);
        lowest = std::min(lowest, hook->transform().position().y);
    }
    EXPECT_LT(lowest, 2.0f);  // it went down among the balls
    EXPECT_EQ(Logged("CatchBall") + Logged("CatchEmpty") + Logged("CatchBack"), 1);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    ASSERT_EQ(Logged("待机"), 1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_TRUE(hook->canMove);
    EXPECT_NEAR(hook->transform().position().y, 6.5f, 0.05f);
    // A caught ball is removed 0.2 s after the top; an empty catch leaves them all.
    Seconds(0.3);
    EXPECT_EQ(Balls().size(), before - (Logged("CatchBall") == 1 ? 1 : 0));

    // The award panel a catch opens closes at a touch; then a second drop is accepted.
    for (int i = 0; i < 20 && !GameManage::Instance()->CanPlay(); ++i) {
        Seconds(1);
        rt.input().QueueFingerDown(2, {640, 360});
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(2, {640, 360});
        rt.Frame(kFrame);
    }
    ASSERT_TRUE(GameManage::Instance()->CanPlay());
    Seconds(1);
    Tap(rt.world().FindObjectOfType<CrawButton>()->gameObject());
    EXPECT_EQ(Logged("ClawHookDownword"), 2);
}

// Loose coins lie lower than the balls: a drop straight over one must still reach and grip it,
// as it does a ball.
TEST_F(MachineSceneTest, ADropStraightOverALooseCoinOrABallCatchesIt) {
    for (CapsuleKind kind : {CapsuleKind::Coin, CapsuleKind::ToyBall}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ASSERT_TRUE(rt.LoadScene("e_01"));
        Seconds(4);
        auto* hook = rt.world().FindObjectOfType<ClawHook>();
        ASSERT_EQ(hook->clawHookState, ClawHookState::Normal);
        // An item of this kind alone in the machine, lying on the floor, so that only it can
        // meet the claw.
        CapsuleBall* target = nullptr;
        for (auto* b : Balls())
            if (b->capsuleKind == kind) target = b;
        ASSERT_NE(target, nullptr);
        for (auto* o : Balls())
            if (o != target) rt.world().Destroy(&o->gameObject());
        Seconds(2);
        ASSERT_LT(target->transform().position().y, -2.8f);
        Vec3 at = hook->transform().position();
        hook->transform().SetPosition({target->transform().position().x, at.y, at.z});
        rt.Frame(kFrame);
        Ref<Transform> caught;
        int downs = Logged("ClawHookDownword");
        Tap(rt.world().FindObjectOfType<CrawButton>()->gameObject());
        ASSERT_EQ(Logged("ClawHookDownword"), downs + 1);
        for (int i = 0; i < 60 * 3 && !caught; ++i) {
            rt.Frame(kFrame);
            if (hook->capsuleBallTran) caught = hook->capsuleBallTran;
        }
        EXPECT_EQ(caught.get(), &target->transform())
            << "target x " << target->transform().position().x << " caught "
            << (caught ? caught->gameObject().name() : "") << " at x " << (caught ? caught->position().x : 0)
            << " claw x " << hook->transform().position().x;
        for (int i = 0; i < 60 * 15 && hook->clawHookState != ClawHookState::Normal; ++i) rt.Frame(kFrame);
    }
}

}  // namespace

// The claw carries the characters of all the machine's themes and the claw hook's events are
// bound to each: the one not shown ignores them, and a character shown again rests and idles.
TEST_F(MachineSceneTest, OnlyTheShownClawCharacterAnswersTheClawHook) {
    Seconds(4);
    PlierClaw* pliers = rt.world().FindObjectOfType<PlierClaw>();
    SpaceClaw* space = rt.world().FindObjectOfType<SpaceClaw>(true);
    ASSERT_TRUE(pliers && space);
    ASSERT_FALSE(space->gameObject().activeInHierarchy());
    const OperationInfo* down = space->typeInfo()->FindOperation("ClawDownward");
    ASSERT_NE(down, nullptr);
    down->call(*space, Arg{});
    EXPECT_FALSE(App::Audio()->IsSoundPlaying("catcher_down_vacuum")) << "the hidden space claw stays still";
    EXPECT_TRUE(errors.empty()) << errors.front();

    EXPECT_TRUE(pliers->IsInvoking("OtherClawIdle"));
    pliers->gameObject().SetActive(false);
    EXPECT_FALSE(pliers->IsInvoking("OtherClawIdle"));
    pliers->gameObject().SetActive(true);
    EXPECT_TRUE(pliers->IsInvoking("OtherClawIdle")) << "shown again, it idles";
}
