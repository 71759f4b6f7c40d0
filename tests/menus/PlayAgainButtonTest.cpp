// The title stand-in from the baked content: it loads cleanly, and tapping its big button goes
// back to the first machine, once however often it is tapped.
#include <gtest/gtest.h>

#include <string>

#include "framework/App.h"
#include "framework/MgrLevel.h"
#include "menus/PlayAgainButton.h"
#include "platform/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UISprite.h"

namespace {

TEST(PlayAgainButton, TheTitlesButtonLoadsTheMachineOnce) {
    RuntimeSettings settings;
    settings.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    Runtime rt(settings);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("title"));
    for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
    rt.Frame(1.0 / 60);
    GameObject* button = rt.world().Find("UI Root/Card/PlayAgain");
    ASSERT_NE(button, nullptr);
    auto* behaviour = button->GetComponent<PlayAgainButton>();
    ASSERT_NE(behaviour, nullptr);
    Vec2 c[4];
    button->GetComponent<UISprite>()->ScreenCorners(c);
    Vec2 at = (c[0] + c[2]) * 0.5f;
    for (int tap = 0; tap < 3; ++tap) {
        rt.input().QueueFingerDown(1, at);
        rt.Frame(1.0 / 60);
        rt.input().QueueFingerUp(1, at);
        rt.Frame(1.0 / 60);
        if (tap == 0) {
            EXPECT_TRUE(behaviour->pressed());
            EXPECT_EQ(App::Level()->loadingSceneName(), "e_01");
        }
    }
    // The fade takes 0.3 s after the button's 0.2 s; then the machine is there, loaded once.
    int machines = 0;
    for (int i = 0; i < 120; ++i) {
        std::string before = rt.world().activeScene();
        rt.Frame(1.0 / 60);
        if (before != "e_01" && rt.world().activeScene() == "e_01") ++machines;
    }
    EXPECT_EQ(machines, 1);
    EXPECT_NE(rt.world().Find("GameManage"), nullptr);
}

}  // namespace
