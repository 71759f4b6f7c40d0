// The loading screen: the baked scene loads cleanly, and its bar follows the change's real
// progress, never going back, nearly full before the target scene is shown.
#include "framework/LoadingBar.h"
#include "framework/MgrLevel.h"
#include "platform/scene/SceneLoader.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;
using fwtest::SceneText;

TEST(LoadingSceneTest, BakedSceneLoadsWithItsBarAndBall) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    Runtime r(s);
    ASSERT_TRUE(r.LoadScene("Loading"));
    EXPECT_TRUE(r.lastLoadErrors().empty());
    auto* bar = r.world().FindObjectOfType<LoadingBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->_ball);
    r.Advance(0.5);
    EXPECT_EQ(bar->shown(), 0.f);  // nothing is loading
    ASSERT_NE(r.world().Find("App"), nullptr);
}

TEST_F(FrameworkTest, LoadingBarFollowsTheHeldLoadOfTheTarget) {
    WriteApp("Bundle");
    std::string loading = SceneText("Screen", R"({"name": "Bar", "components": [{"type": "LoadingBar",
        "_ball": "Bar/Ball"}], "children": [{"name": "Ball"}]})");
    WriteSceneArchive("Loading", loading);
    WriteSceneArchive("B", SceneText("InB"));
    Runtime& r = Start();
    App::Level()->LoadScene("B", 0, LoadMode::LoadingCacheStreamFadeAsync);
    float last = 0, before = 0;
    bool sawBar = false;
    for (int i = 0; i < 300 && r.world().activeScene() != "B"; ++i) {
        Frames(1);
        if (auto* bar = r.world().FindObjectOfType<LoadingBar>()) {
            sawBar = true;
            EXPECT_GE(bar->shown(), last);
            last = bar->shown();
            before = last;
            ASSERT_TRUE(bar->_ball);
            EXPECT_NEAR(bar->_ball->localPosition().x, -bar->width / 2 + last * bar->width, 1e-4f);
        }
    }
    EXPECT_TRUE(sawBar);
    EXPECT_EQ(r.world().activeScene(), "B");
    EXPECT_GT(before, 0.85f);
}

}  // namespace
