// A whole visit of the first machine played by the built-in player: a first visit, so the
// guide holds the red button until the stick is tried; thirty catches, each rewarded, with a
// look into the album every few of them; the finish panel, a touch, and the title scene.
// Afterwards the save file holds what the child was shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "play/AwardPlane.h"
#include "play/CoinRecord.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"

namespace {

// Plays the first machine from an empty save with Autoplay, and compares what the screen showed
// with what the file holds afterwards. The loop copies the shown toys, coins and catches once, in
// the first frame where the finish panel is active, then goes on until the title scene. The
// Runtime lives in an inner block, so it is gone before the save is opened again and the checks
// read only what reached the file.
TEST(WholeVisitTest, ThirtyCatchesEndOnTheFinishPanelAndTheSaveHoldsWhatWasShown) {
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-visit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string prefsPath = (dir / "prefs.db").string();

    std::vector<std::string> shownToys;
    // The -1 marks coins that were never read, so a missing finish panel cannot look like a shown
    // count.
    int coinsShown = -1, catches = 0, albumVisits = 0;
    bool finishShown = false;
    {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.seed = 7;
        s.forceDebugLog = true;
        Runtime rt{s};
        rt.SetPrefs(SqlitePrefsStore::Open(prefsPath));
        std::vector<std::string> problems;
        rt.log().AddSink([&problems](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
        ASSERT_TRUE(rt.LoadScene("e_01"));

        Autoplay player;
        const double dt = 1.0 / 60;
        // At most 72000 frames, 20 minutes of game time at 60 frames a second.
        for (int frame = 0; frame < 60 * 60 * 20 && rt.world().activeScene() != "title"; ++frame) {
            player.BeforeFrame(rt);
            rt.Frame(dt);
            // Once the panel was seen, the frames only carry the visit on to the title. The scene
            // check keeps the lookups below to the scene that has these objects.
            if (finishShown || rt.world().activeScene() != "e_01") continue;
            auto* finish = rt.world().FindObjectOfType<FinishPlane>();
            if (finish && finish->m_Plane && finish->m_Plane->activeInHierarchy()) {
                finishShown = true;
                catches = GameManage::Instance()->catchBallCount;
                shownToys = rt.world().FindObjectOfType<AwardPlane>()->shownToyNames;
                coinsShown = rt.world().FindObjectOfType<CoinRecord>()->coinCount;
                EXPECT_EQ(finish->capsuleToys.size(), shownToys.size());
            }
        }
        albumVisits = player.albumVisits();
        EXPECT_TRUE(finishShown);
        EXPECT_EQ(rt.world().activeScene(), "title") << "a touch on the finish panel goes back to the title";
        // The message is built only when the check fails, so front() is reached only with a
        // problem in the list.
        EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems.front();
    }
    EXPECT_EQ(catches, 30);
    // One look fewer than the division gives is accepted: if a look came every 5 catches, 30 / 5 -
    // 1 would ask for at least 5.
    EXPECT_GE(albumVisits, 30 / Autoplay::kCatchesPerAlbumLook - 1) << "and each ended by its back button";
    ASSERT_FALSE(shownToys.empty());

    auto store = SqlitePrefsStore::Open(prefsPath);
    for (auto& toy : shownToys) EXPECT_GT(store->GetInt(toy), 0) << toy;
    int owned = 0;
    for (auto& key : store->Keys())
        if (key.rfind("machine-", 0) == 0 && store->GetInt(key) > 0) ++owned;
    EXPECT_EQ(store->GetInt("machineToyCount"), owned);
    // A repeated toy would appear twice in the shown list but under one key, making owned the
    // smaller number.
    EXPECT_EQ(owned, static_cast<int>(shownToys.size())) << "a first visit never repeats a toy";
    EXPECT_EQ(store->GetString("machineLastName"), shownToys.back());
    EXPECT_EQ(store->GetInt("PlayerCoin"), coinsShown);
    EXPECT_GT(coinsShown, 0);
    EXPECT_EQ(store->GetInt("FirstPlaye_01"), 1) << "the first drop ended the guide";
    // Closes the database before its directory is removed.
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
