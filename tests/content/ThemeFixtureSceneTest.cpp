// The theme fixture scene as a player meets it: the baked shop opened by a tap on its button,
// a drag over the list that buys nothing and springs back, a tap on an entry that buys it and
// closes the shop on the new theme, and the close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/SlideToysPlane.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "play/GameManage.h"
#include "themes/MachinTheme.h"
#include "themes/ThemeShop.h"

namespace {

constexpr double kFrame = 1.0 / 50;

class ThemeFixtureSceneTest : public ::testing::Test {
protected:
    RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        return s;
    }
    Runtime rt{Settings()};
    ThemeShop* shop = nullptr;
    std::vector<std::string> errors;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
        App::Instance();
        GameData::SetPlayerCoin(1000);
        ASSERT_TRUE(rt.LoadScene("theme_fixture"));
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
        shop = rt.world().FindObjectOfType<ThemeShop>();
        ASSERT_NE(shop, nullptr);
        Seconds(0.1);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    Vec2 Screen(Vec3 world) {
        Vec3 p = Camera::main(rt)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Tap(Vec3 world) {
        Vec2 at = Screen(world);
        rt.input().QueueFingerDown(0, at);
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(0, at);
        rt.Frame(kFrame);
    }
    MachinTheme* Entry(int n) { return shop->machinThemes[static_cast<size_t>(n - 1)].get(); }
};

TEST_F(ThemeFixtureSceneTest, ATapOpensTheShopADragBuysNothingAndATapOnAnEntryBuysIt) {
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(shop->themeNumber, 0);
    Tap(shop->shopButton->transform().position() + Vec3{0, 1, 0});
    ASSERT_TRUE(shop->isShopOpen);
    EXPECT_FALSE(GameManage::Instance()->CanPlay());
    EXPECT_FALSE(shop->UIROOT->activeSelf());
    Seconds(0.3);

    // A drag that starts on entry 3 scrolls the list a little and lets go: no purchase.
    Transform* list = shop->_slideToysPlane->targetPanel.get();
    Vec2 from = Screen(Entry(3)->transform().position());
    rt.input().QueueFingerDown(0, from);
    rt.Frame(kFrame);
    for (int i = 1; i <= 10; ++i) {
        rt.input().QueueFingerMove(0, from + Vec2{0, 12.f * i});
        rt.Frame(kFrame);
    }
    EXPECT_TRUE(shop->_slideToysPlane->isDraging);
    EXPECT_GT(list->position().y, 0.1f);
    rt.input().QueueFingerUp(0, from + Vec2{0, 120});
    rt.Frame(kFrame);
    EXPECT_FALSE(Entry(3)->isUnlock);
    EXPECT_EQ(GameData::GetPlayerCoin(), 1000);
    Seconds(1.5);
    EXPECT_NEAR(list->position().y, 0, 0.02f) << "the list springs back";

    Tap(Entry(2)->transform().position());
    EXPECT_TRUE(Entry(2)->isUnlock);
    EXPECT_EQ(GameData::GetPlayerCoin(), 700);
    EXPECT_EQ(shop->themeNumber, 1);
    EXPECT_TRUE(shop->sceneThemes[1]->activeSelf());
    EXPECT_FALSE(shop->sceneThemes[0]->activeSelf());
    Seconds(1);
    EXPECT_FALSE(shop->isShopOpen);
    EXPECT_TRUE(shop->UIROOT->activeSelf());
    EXPECT_TRUE(GameManage::Instance()->CanPlay());

    // Open again and leave by the close button: nothing changes.
    Tap(shop->shopButton->transform().position() + Vec3{0, 1, 0});
    ASSERT_TRUE(shop->isShopOpen);
    Seconds(0.3);
    Tap(shop->closeButton->transform().position());
    Seconds(0.3);
    EXPECT_FALSE(shop->isShopOpen);
    EXPECT_EQ(shop->themeNumber, 1);
    EXPECT_EQ(GameData::GetPlayerCoin(), 700);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
