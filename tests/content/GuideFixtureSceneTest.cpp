// The first visit's guide in its fixture (a claw, its joystick and drop button, the guide as a
// machine scene holds it): the hints that follow the joystick, the drop button held for 15 s
// or until the joystick moved, the first drop that ends the guide for good, and later visits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "menus/FingerGuideClick.h"
#include "menus/FingerGuideSlide.h"
#include "menus/GuideFinger.h"
#include "menus/Teach.h"
#include "platform/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenPosition.h"
#include "play/ClawHook.h"
#include "play/CrawButton.h"
#include "play/RockingBar.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kScene = "guide_fixture";

class GuideFixtureSceneTest : public ::testing::Test {
protected:
    RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.forceDebugLog = true;
        return s;
    }
    Runtime rt{Settings()};
    Teach* teach = nullptr;
    RockingBar* stick = nullptr;
    CrawButton* button = nullptr;
    ClawHook* claw = nullptr;
    std::vector<std::string> problems;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
    }
    // A visit to the fixture, `seconds` in: by default past the claw's 2 s start lock.
    void Visit(double seconds = 2.1) {
        ASSERT_TRUE(rt.LoadScene(kScene));
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
        teach = Teach::Instance();
        stick = rt.world().FindObjectOfType<RockingBar>();
        button = rt.world().FindObjectOfType<CrawButton>();
        claw = rt.world().FindObjectOfType<ClawHook>();
        ASSERT_TRUE(teach && stick && button && claw);
        Seconds(seconds);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    GameObject* Hint(const std::string& name) { return rt.world().FindIncludingInactive("UI Root/Teach/" + name); }
    // Shown: grown in (a slide hint's hand, the tap hint itself).
    bool Shown(const std::string& name) {
        GameObject* hint = Hint(name);
        if (!hint || !hint->activeInHierarchy()) return false;
        if (auto* slide = hint->GetComponent<FingerGuideSlide>())
            return !slide->myFinger.empty() && slide->myFinger[0]->hand->transform().localScale().x > 0.99f;
        return hint->transform().localScale().x > 0.99f;
    }
    void Tilt(RockingDirection d) {
        stick->SetDirection(d);
        rt.Frame(kFrame);
        stick->SetDirection(RockingDirection::Normal);
        rt.Frame(kFrame);
    }
    // A press and release of the drop button as the interface hands them on.
    void PressDrop() {
        button->OnPress(true);
        rt.Frame(kFrame);
        button->OnPress(false);
        rt.Frame(kFrame);
    }
    bool Dropping() const { return claw->clawHookState == ClawHookState::Clawing && !claw->startHeld; }
};

TEST_F(GuideFixtureSceneTest, TheDropButtonIsHeldForFifteenSecondsWithoutAJoystickMoveThenTheFirstDropEndsTheGuide) {
    Visit();
    EXPECT_TRUE(teach->isFirstPlay);
    EXPECT_TRUE(button->pressesHeld);
    EXPECT_TRUE(Shown("LeftSlide"));
    EXPECT_FALSE(Shown("RightSlide"));
    EXPECT_FALSE(Shown("Click"));
    PressDrop();
    EXPECT_FALSE(Dropping()) << "held before the joystick was tried";
    Seconds(12.5);  // 14.6 s in
    PressDrop();
    EXPECT_FALSE(Dropping());
    EXPECT_FALSE(Shown("Click"));
    Seconds(0.9);  // 15.6 s: the tap hint has grown in
    EXPECT_TRUE(teach->isSlide);
    EXPECT_TRUE(Shown("Click"));
    EXPECT_TRUE(Shown("LeftSlide")) << "the slide hint stays";
    EXPECT_TRUE(GameData::IsFirstPlay(kScene));

    PressDrop();
    EXPECT_TRUE(Dropping()) << "after 15 s the button works without a joystick move";
    EXPECT_FALSE(teach->isFirstPlay);
    EXPECT_FALSE(GameData::IsFirstPlay(kScene)) << "stored: later visits skip the guide";
    Seconds(0.35);
    EXPECT_EQ(Hint("LeftSlide"), nullptr) << "faded out and gone";
    EXPECT_EQ(Hint("Click"), nullptr);

    // The guide button goes once the claw (tagged Player) comes down into its zone.
    GameObject* guideButton = rt.world().FindIncludingInactive("GuideButtonHint/GuideButton");
    ASSERT_NE(guideButton, nullptr);
    EXPECT_TRUE(guideButton->activeSelf());
    Seconds(3);
    EXPECT_FALSE(guideButton->activeSelf());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GuideFixtureSceneTest, ALeftTiltShowsTheOtherWayAndOpensTheButtonAtOnce) {
    Visit();
    Tilt(RockingDirection::Left);
    EXPECT_TRUE(teach->isSlide);
    EXPECT_FALSE(button->pressesHeld);
    Seconds(0.6);
    EXPECT_EQ(Hint("LeftSlide"), nullptr);
    EXPECT_TRUE(Shown("RightSlide"));
    EXPECT_FALSE(Shown("Click"));
    Seconds(15);
    EXPECT_FALSE(Shown("Click")) << "the 15 s call was cancelled by the move";
    Tilt(RockingDirection::Right);
    Seconds(0.6);
    EXPECT_EQ(Hint("RightSlide"), nullptr);
    EXPECT_TRUE(Shown("Click"));
    PressDrop();
    EXPECT_TRUE(Dropping());
    EXPECT_FALSE(GameData::IsFirstPlay(kScene));
}

TEST_F(GuideFixtureSceneTest, ARightTiltFirstSkipsTheOtherWayForGood) {
    Visit();
    Tilt(RockingDirection::Right);
    Seconds(0.6);
    EXPECT_EQ(Hint("LeftSlide"), nullptr);
    EXPECT_TRUE(Shown("Click"));
    EXPECT_EQ(Hint("RightSlide"), nullptr) << "cleared with the left hint";
    Tilt(RockingDirection::Left);
    Seconds(0.6);
    EXPECT_EQ(Hint("RightSlide"), nullptr);
    EXPECT_EQ(teach->_rightFingerGuideSlide.get(), nullptr);
    EXPECT_TRUE(Shown("Click"));
    Seconds(15);
    EXPECT_TRUE(Shown("Click")) << "shown once, not restarted at 15 s";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GuideFixtureSceneTest, LeavingBeforeTheDropKeepsTheGuideAndAVisitAfterTheDropHasNone) {
    Visit();
    Tilt(RockingDirection::Left);
    ASSERT_TRUE(GameData::IsFirstPlay(kScene));
    Visit();  // left without a drop
    EXPECT_TRUE(teach->isFirstPlay);
    EXPECT_TRUE(Shown("LeftSlide"));
    EXPECT_TRUE(button->pressesHeld);
    Tilt(RockingDirection::Left);
    PressDrop();
    ASSERT_FALSE(GameData::IsFirstPlay(kScene));

    Visit();
    EXPECT_FALSE(teach->isFirstPlay);
    EXPECT_FALSE(button->pressesHeld);
    for (const char* hint : {"LeftSlide", "RightSlide", "Click"}) EXPECT_FALSE(Shown(hint)) << hint;
    // The joystick's and button's events still reach the guide, which leaves them alone.
    Tilt(RockingDirection::Right);
    Seconds(0.6);
    EXPECT_FALSE(Shown("Click"));
    EXPECT_FALSE(teach->isSlide);
    PressDrop();
    EXPECT_TRUE(Dropping()) << "the button works at once";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GuideFixtureSceneTest, TheSlideHintLoopsPressSlideAndStartOverUntilHidden) {
    Visit(0.6);
    GuideFinger* finger = Hint("LeftSlide")->GetComponent<FingerGuideSlide>()->myFinger[0].get();
    ASSERT_NE(finger, nullptr);
    auto* slide = Hint("LeftSlide")->GetComponent<FingerGuideSlide>();
    Transform& hand = finger->hand->transform();
    // Shown at 0: pressed at 0.5 s, point at 0.6 s, slide from 0.9 s for `duration` (1 s).
    Seconds(0.25);  // 0.85 s in
    EXPECT_NEAR(finger->finger->transform().localScale().x, 0.85f, 1e-3);
    EXPECT_NEAR(finger->fingerPoint->transform().localScale().x, 1, 1e-3);
    EXPECT_NEAR(hand.localPosition().x, 0, 1e-3);
    Seconds(1.05);  // 1.9 s in: slid all the way, the finger pressed in
    EXPECT_NEAR(hand.localPosition().x, slide->length, 1e-3);
    EXPECT_NEAR(finger->depthTween->transform().localPosition().y, slide->depth, 1e-3);
    Seconds(0.25);  // 2.15 s: started over
    EXPECT_NEAR(hand.localPosition().x, 0, 1e-3);
    EXPECT_NEAR(finger->fingerPoint->transform().localScale().x, 0, 1e-3);
    EXPECT_NEAR(finger->finger->transform().localScale().x, 1, 1e-3);
    Seconds(1.9);  // 4.05 s: the second slide (from 3.0 s) is over too
    EXPECT_NEAR(hand.localPosition().x, slide->length, 1e-3) << "and slides again";
}

}  // namespace
