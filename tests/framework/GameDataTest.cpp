// The save keys: defaults of a fresh store, the coin clamp, inverted first-play flags,
// presence flags and the order the award panel follows when a toy is won.
#include "framework/GameData.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

TEST_F(FrameworkTest, FreshStoreReadsTheTableDefaults) {
    Start();
    EXPECT_EQ(GameData::GetSelectSceneSign(), 1);
    EXPECT_EQ(GameData::GetPlayerCoin(), 0);
    EXPECT_TRUE(GameData::IsFirstPlay("Machine"));
    EXPECT_TRUE(GameData::IsFirstPlay(""));
    EXPECT_FALSE(GameData::IsPresentBoxOpened());
    EXPECT_FALSE(GameData::HasFirstBought());
    for (auto kind : {"machine", "monster", "letter", "vehicle", "food", "jewelry"}) {
        EXPECT_EQ(GameData::GetLastToyName(kind), "");
        EXPECT_EQ(GameData::GetToyCount(kind), 0);
    }
    GameData::SetSelectSceneSign(0);
    EXPECT_EQ(GameData::GetSelectSceneSign(), 0);  // a stored 0 is not the default
}

TEST_F(FrameworkTest, CoinsAreClampedWhenStoredOnly) {
    Runtime& r = Start();
    struct Case {
        int set, stored;
    } cases[] = {{12000, 9999}, {-5, 0}, {9999, 9999}, {0, 0}, {10000, 9999}, {417, 417}};
    for (auto c : cases) {
        GameData::SetPlayerCoin(c.set);
        EXPECT_EQ(r.prefs().GetInt("PlayerCoin"), c.stored) << c.set;
    }
    r.prefs().SetInt("PlayerCoin", 20000);  // written by something else: reading does not clamp
    EXPECT_EQ(GameData::GetPlayerCoin(), 20000);
}

TEST_F(FrameworkTest, FirstPlayIsStoredInvertedUnderItsSceneKey) {
    Runtime& r = Start();
    GameData::SetFirstPlay("Select", false);
    EXPECT_EQ(r.prefs().GetInt("FirstPlaySelect", -1), 1);
    EXPECT_FALSE(GameData::IsFirstPlay("Select"));
    EXPECT_TRUE(GameData::IsFirstPlay("Other"));
    GameData::SetFirstPlay("Select", true);
    EXPECT_EQ(r.prefs().GetInt("FirstPlaySelect", -1), 0);
    EXPECT_TRUE(GameData::IsFirstPlay("Select"));
}

TEST_F(FrameworkTest, FlagsArePresentOrDeleted) {
    Runtime& r = Start();
    GameData::SetPresentBoxOpened(true);
    GameData::SetFirstBought(true);
    EXPECT_EQ(r.prefs().GetInt("PresentBox"), 1);
    EXPECT_TRUE(GameData::IsPresentBoxOpened());
    EXPECT_TRUE(GameData::HasFirstBought());
    GameData::SetPresentBoxOpened(false);
    GameData::SetFirstBought(false);
    EXPECT_FALSE(r.prefs().HasKey("PresentBox"));
    EXPECT_FALSE(r.prefs().HasKey("FirstBought"));
    EXPECT_FALSE(GameData::IsPresentBoxOpened());
}

TEST_F(FrameworkTest, ComposedKeysAreJoinedWithoutSeparator) {
    Runtime& r = Start();
    GameData::SetLastToyName("jewelry", "jewelry-6-3");
    GameData::SetToyGot("jewelry-6-3", 1);
    GameData::SetToyCount("jewelry", 4);
    GameData::SetThemeBought("foodTheme2", 1);
    GameData::SetSceneTheme("foodSceneTheme", 3);
    EXPECT_EQ(r.prefs().GetString("jewelryLastName"), "jewelry-6-3");
    EXPECT_EQ(r.prefs().GetInt("jewelry-6-3"), 1);
    EXPECT_EQ(r.prefs().GetInt("jewelryToyCount"), 4);
    EXPECT_EQ(r.prefs().GetInt("foodTheme2"), 1);
    EXPECT_EQ(GameData::GetSceneTheme("foodSceneTheme"), 3);
    EXPECT_EQ(GameData::GetThemeBought("foodTheme1"), 0);
}

}  // namespace
