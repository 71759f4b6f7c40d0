// The welcome present's gift as the save sees it: a starter toy is recorded as won, once; a
// toy the child already has is not counted again; a name that is no toy is skipped.
#include <gtest/gtest.h>

#include "framework/App.h"
#include "framework/GameData.h"
#include "menus/PresentBox.h"
#include "platform/Runtime.h"

namespace {

TEST(PresentBoxTest, StarterToysAreRecordedAsWonAndAnOwnedOneIsNotCountedTwice) {
    Runtime rt;
    App::EnsureRoot();
    GameData::SetToyGot("monster-2-1", 1);
    GameData::SetToyCount("monster", 1);
    GameData::SetLastToyName("monster", "monster-7-3");
    PresentBox::GiveToys({"machine-1-1", "monster-2-1", "jewelry", ""});
    EXPECT_EQ(GameData::GetToyGot("machine-1-1"), 1);
    EXPECT_EQ(GameData::GetToyCount("machine"), 1);
    EXPECT_EQ(GameData::GetLastToyName("machine"), "machine-1-1");
    EXPECT_EQ(GameData::GetToyCount("monster"), 1);
    EXPECT_EQ(GameData::GetLastToyName("monster"), "monster-2-1");
    EXPECT_EQ(GameData::GetToyCount("jewelry"), 0);
    EXPECT_EQ(GameData::GetLastToyName("jewelry"), "");
    // Given again (a second box could never open, but the save must not count twice).
    PresentBox::GiveToys({"machine-1-1"});
    EXPECT_EQ(GameData::GetToyCount("machine"), 1);
}

}  // namespace
