// The "Play again" button: tapping it goes to its scene with a fade, once however often it
// is tapped.
#include <string>

#include "framework/MgrLevel.h"
#include "menus/PlayAgainButton.h"
#include "platform/ui/UISprite.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

class PlayAgainButtonTest : public fwtest::FrameworkTest {};

TEST_F(PlayAgainButtonTest, ItLoadsItsSceneOnceHoweverOftenItIsTapped) {
    WriteScene("Again", R"({"objects": [{"name": "UI Root", "components": [{"type": "UIRoot", "manualHeight": 720}],
      "children": [{"name": "PlayAgain", "components": [{"type": "UISprite", "width": 300, "height": 120},
        {"type": "UIBoxCollider"},
        {"type": "UIButton", "onClick": [{"target": "UI Root/PlayAgain", "call": "PlayAgainButton.PlayAgain"}]},
        {"type": "PlayAgainButton", "sceneName": "B"}]}]}]})");
    Start();
    App::Instance();
    AddClip("button", 0.1f);
    ASSERT_TRUE(rt->LoadScene("Again"));
    Frames(1);
    GameObject* button = rt->world().Find("UI Root/PlayAgain");
    ASSERT_NE(button, nullptr);
    auto* behaviour = button->GetComponent<PlayAgainButton>();
    Vec2 c[4];
    button->GetComponent<UISprite>()->ScreenCorners(c);
    Vec2 at = (c[0] + c[2]) * 0.5f;
    for (int tap = 0; tap < 3; ++tap) {
        rt->input().QueueFingerDown(1, at);
        Frames(1);
        rt->input().QueueFingerUp(1, at);
        Frames(1);
        if (tap == 0) {
            EXPECT_TRUE(behaviour->pressed());
            EXPECT_EQ(App::Level()->loadingSceneName(), "B");
        }
    }
    // The fade takes 0.3 s after the button's 0.2 s; then the scene is there, loaded once.
    int arrivals = 0;
    for (int i = 0; i < 120; ++i) {
        std::string before = rt->world().activeScene();
        Frames(1);
        if (before != "B" && rt->world().activeScene() == "B") ++arrivals;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(CountNamed("InB"), 1);
}

}  // namespace
