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

// The game's own way into its first machine: the bar of the baked "Loading" rises over
// several frames while "e_01" loads and is full on its last frame.
TEST(LoadingSceneTest, BakedBarFillsWhileTheFirstMachineLoads) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    Runtime r(s);
    ASSERT_TRUE(r.LoadScene("title"));
    ASSERT_TRUE(App::Level()->LoadScene("e_01", 0, LoadMode::LoadingCacheStreamFadeAsync));
    std::vector<float> shown;
    for (int i = 0; i < 600 && r.world().activeScene() != "e_01"; ++i) {
        r.Frame(1.0 / 60);
        if (auto* bar = r.world().FindObjectOfType<LoadingBar>())
            if (shown.empty() || bar->shown() != shown.back()) shown.push_back(bar->shown());
    }
    ASSERT_EQ(r.world().activeScene(), "e_01");
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 1.f);
    EXPECT_GE(shown.size(), 4u);  // it moved on several frames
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

// In every loading mode under both sources the bar rises with the target's background load
// over several frames, never goes back, and is full on the last frame of "Loading".
TEST_F(FrameworkTest, LoadingBarRisesWithTheLoadAndIsFullWhenTheSceneChanges) {
    // A target made of templates, one nested in another, so its load has work to show.
    Write("Resources/Prefabs/Leaf.json", R"({"name": "Leaf"})");
    for (int k = 1; k <= 5; ++k)
        Write("Resources/Prefabs/Toy" + std::to_string(k) + ".json",
              R"({"name": "Toy", "children": [{"template": "Leaf"}]})");
    std::string target = SceneText("InB", R"({"template": "Toy1"}, {"template": "Toy2"}, {"template": "Toy3"},
        {"template": "Toy4"}, {"template": "Toy5"})");
    std::string loading = SceneText("Screen", R"({"name": "Bar", "components": [{"type": "LoadingBar"}]})");
    const LoadMode modes[] = {LoadMode::LoadingFadeAsync, LoadMode::LoadingStreamFadeAsync,
                              LoadMode::LoadingCacheStreamFadeAsync, LoadMode::LoadingCacheStreamFadeInAsync};
    for (auto assetType : {"Resource", "Bundle"}) {
        for (LoadMode mode : modes) {
            std::string label = std::string(assetType) + " " + EnumNames(mode)[static_cast<int>(mode)];
            WriteApp(assetType);
            WriteScene("B", target);
            WriteScene("Loading", loading);
            WriteSceneArchive("B", target);
            WriteSceneArchive("Loading", loading);
            Runtime& r = Start();
            r.LoadScene("A");
            App::Level()->LoadScene("B", 0, mode);
            float last = 0;
            std::set<float> progress;  // the change's progress seen while the bar shows
            int frames = 0;
            for (; frames < 600 && r.world().activeScene() != "B"; ++frames) {
                Frames(1);
                if (auto* bar = r.world().FindObjectOfType<LoadingBar>()) {
                    EXPECT_GE(bar->shown(), last) << label;
                    last = bar->shown();
                    progress.insert(App::Level()->progress());
                }
            }
            ASSERT_EQ(r.world().activeScene(), "B") << label;
            EXPECT_NE(r.world().Find("Leaf"), nullptr) << label;
            EXPECT_EQ(last, 1.f) << label;
            // Reading, parsing and the templates: more than an empty and a full bar.
            std::erase_if(progress, [](float p) { return p <= 0 || p >= 1; });
            EXPECT_GE(progress.size(), 3u) << label;
            rt.reset();
        }
    }
}

}  // namespace
