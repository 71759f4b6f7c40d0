// The first visit's guide in the first machine, played with fingers: the slide hint over the
// joystick, the red button that does nothing until the stick was tried (or 15 s of looking at
// the machine passed; time in the album does not count), the first drop that ends the guide for
// good, and a later visit on the same save without a hint. The guide's badge stands above the
// red button where a child sees it, and goes once the claw comes down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "menus/CollectionManage.h"
#include "menus/CollectionOpenBtn.h"
#include "menus/FingerGuideClick.h"
#include "menus/FingerGuideSlide.h"
#include "menus/GuideButton.h"
#include "menus/GuideFinger.h"
#include "menus/Teach.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenScale.h"
#include "play/ClawHook.h"
#include "play/CrawButton.h"
#include "play/RockingBar.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class MachineGuideTest : public ::testing::Test {
protected:
    static RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.forceDebugLog = true;
        return s;
    }
    Runtime rt{Settings()};
    std::vector<std::string> problems;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
    }
    void Load() {
        ASSERT_TRUE(rt.LoadScene("e_01"));
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
        rt.Frame(kFrame);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    Teach* Guide() { return rt.world().FindObjectOfType<Teach>(true); }
    ClawHook* Hook() { return rt.world().FindObjectOfType<ClawHook>(); }
    // A tap on an interface object (they sit in screen pixels).
    void Press(Vec2 at) {
        rt.input().QueueFingerDown(3, at);
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(3, at);
        rt.Frame(kFrame);
    }
    void PressDrop() { Press(rt.world().FindObjectOfType<CrawButton>()->transform().position().xy()); }
    void TapWorld(Vec3 world) { Press(Camera::main(rt)->WorldToScreenPoint(world).xy()); }
    // Down on the joystick, a drag to the left past its dead zone, and up.
    void TiltLeft() {
        Vec2 at = rt.world().FindObjectOfType<RockingBar>()->transform().position().xy();
        rt.input().QueueFingerDown(4, at);
        rt.Frame(kFrame);
        rt.input().QueueFingerMove(4, at + Vec2{-30, 0});
        Seconds(0.2);
        rt.input().QueueFingerUp(4, at + Vec2{-30, 0});
        rt.Frame(kFrame);
    }
    bool Dropping() { return Hook()->clawHookState == ClawHookState::Clawing; }
    // The hint's first hand has grown in.
    static bool HintShows(FingerGuideSlide* hint) {
        if (!hint || !hint->gameObject().activeInHierarchy() || hint->myFinger.empty()) return false;
        GuideFinger* f = hint->myFinger[0].get();
        return f && f->hand && f->hand->transform().localScale().x > 0.9f;
    }
};

TEST_F(MachineGuideTest, AFirstVisitShowsTheSlideHintAndTheButtonWaitsForTheStickThenTheFirstDropEndsIt) {
    Load();
    Teach* guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->sceneIndex, "e_01");
    EXPECT_EQ(guide->transform().parent()->gameObject().name(), "UI Root");
    EXPECT_TRUE(guide->isFirstPlay);
    Ref<FingerGuideSlide> left = guide->_leftFingerGuideSlide;
    Ref<FingerGuideSlide> right = guide->_rightFingerGuideSlide;
    Seconds(3);  // the claw's start lock is over
    EXPECT_TRUE(HintShows(left.get())) << "a finger slides the joystick";
    EXPECT_FALSE(HintShows(right.get()));

    PressDrop();
    Seconds(0.5);
    EXPECT_FALSE(Dropping()) << "the red button waits for the stick";
    EXPECT_TRUE(guide->isFirstPlay);

    TiltLeft();
    EXPECT_TRUE(guide->isSlide);
    Seconds(1);
    EXPECT_FALSE(left) << "the first hint went";
    EXPECT_TRUE(HintShows(right.get())) << "the other way next";
    Seconds(1.5);  // the claw swings back to rest

    PressDrop();
    EXPECT_TRUE(Dropping()) << "now the button drops the claw";
    EXPECT_FALSE(guide->isFirstPlay);
    EXPECT_FALSE(GameData::IsFirstPlay("e_01")) << "for good";
    Seconds(1);
    EXPECT_FALSE(right) << "every hint goes at the first drop";
    EXPECT_TRUE(problems.empty()) << problems.front();

    // The next visit, on the same save: no hint, and the button drops at once.
    Seconds(8);
    Load();
    guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->isFirstPlay);
    Seconds(3);
    EXPECT_FALSE(HintShows(guide->_leftFingerGuideSlide.get()));
    EXPECT_FALSE(HintShows(guide->_rightFingerGuideSlide.get()));
    EXPECT_FALSE(rt.world().FindObjectOfType<GuideButton>()) << "nor the badge";
    PressDrop();
    EXPECT_TRUE(Dropping());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(MachineGuideTest, WithoutAStickTheButtonWorksAfterFifteenSecondsOfTheMachineNotOfTheAlbum) {
    Load();
    Teach* guide = Guide();
    ASSERT_NE(guide, nullptr);
    Seconds(5);
    auto* albumButton = rt.world().FindObjectOfType<CollectionOpenBtn>();
    ASSERT_NE(albumButton, nullptr);
    TapWorld(albumButton->transform().position());
    ASSERT_TRUE(albumButton->collectionPlane->activeSelf());
    EXPECT_FALSE(guide->gameObject().activeInHierarchy()) << "the hints go with the controls";
    Seconds(20);
    auto* album = albumButton->collectionPlane->GetComponentInChildren<CollectionManage>();
    ASSERT_NE(album, nullptr);
    TapWorld(album->backButton->transform().position());
    ASSERT_FALSE(albumButton->collectionPlane->activeSelf());
    EXPECT_FALSE(guide->isSlide) << "the album's 20 s do not count";
    EXPECT_TRUE(HintShows(guide->_leftFingerGuideSlide.get())) << "the hint is back and still sliding";
    Vec3 handAt = guide->_leftFingerGuideSlide->myFinger[0]->hand->transform().localPosition();
    Seconds(1.3);
    EXPECT_NE(guide->_leftFingerGuideSlide->myFinger[0]->hand->transform().localPosition().x, handAt.x);

    Seconds(7.6);  // 14 s of the machine in all
    PressDrop();
    EXPECT_FALSE(Dropping());
    Seconds(1.5);
    EXPECT_TRUE(guide->isSlide);
    PressDrop();
    EXPECT_TRUE(Dropping()) << "15 s on, the button works without the stick";
    EXPECT_FALSE(GameData::IsFirstPlay("e_01"));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The tap hint hidden with the controls before its taps began starts them when it is back.
TEST_F(MachineGuideTest, TheTapHintHiddenBeforeItsTapsBeganTapsWhenTheAlbumCloses) {
    Load();
    Teach* guide = Guide();
    ASSERT_NE(guide, nullptr);
    Seconds(3);
    Vec2 at = rt.world().FindObjectOfType<RockingBar>()->transform().position().xy();
    rt.input().QueueFingerDown(4, at);
    rt.Frame(kFrame);
    rt.input().QueueFingerMove(4, at + Vec2{30, 0});  // right first: the tap hint at once
    rt.Frame(kFrame);
    rt.input().QueueFingerUp(4, at + Vec2{30, 0});
    rt.Frame(kFrame);
    FingerGuideClick* click = guide->_fingerGuideClick.get();
    ASSERT_NE(click, nullptr);
    ASSERT_TRUE(click->finger);
    auto* tap = click->finger->GetComponent<TweenScale>();
    ASSERT_NE(tap, nullptr);
    EXPECT_FALSE(tap->enabled()) << "the taps begin once the hint has grown in";
    auto* albumButton = rt.world().FindObjectOfType<CollectionOpenBtn>();
    TapWorld(albumButton->transform().position());
    ASSERT_TRUE(albumButton->collectionPlane->activeSelf());
    Seconds(3);
    auto* album = albumButton->collectionPlane->GetComponentInChildren<CollectionManage>();
    TapWorld(album->backButton->transform().position());
    ASSERT_FALSE(albumButton->collectionPlane->activeSelf());
    Seconds(1);
    EXPECT_TRUE(tap->enabled()) << "the finger taps";
    EXPECT_NEAR(click->transform().localScale().x, 1, 1e-3) << "grown in";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(MachineGuideTest, TheBadgeStandsAboveTheRedButtonOnScreenAndGoesWhenTheClawComesDown) {
    Load();
    auto* badge = rt.world().FindObjectOfType<GuideButton>();
    ASSERT_NE(badge, nullptr);
    Seconds(3);
    auto* sprite = badge->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NEAR(sprite->color.a, 1, 1e-3);
    Vec3 at = Camera::main(rt)->WorldToScreenPoint(badge->transform().position());
    auto* drop = rt.world().FindObjectOfType<CrawButton>();
    Vec2 dropAt = drop->transform().position().xy();
    float w = static_cast<float>(rt.system().screenWidth()), h = static_cast<float>(rt.system().screenHeight());
    EXPECT_TRUE(at.x > 40 && at.x < w - 40 && at.y > 40 && at.y < h - 40) << at.x << "," << at.y;
    EXPECT_NEAR(at.x, dropAt.x, 40) << "over the red button";
    EXPECT_GT(at.y, dropAt.y + 120) << "above it, clear of its cap";

    TiltLeft();
    Seconds(1.5);
    PressDrop();
    ASSERT_TRUE(Dropping());
    Seconds(2);
    EXPECT_FALSE(badge->gameObject().activeInHierarchy()) << "the claw came down into its zone";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
