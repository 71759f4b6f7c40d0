// The coin counter: coins are stored at once and the number counts after them; the display
// never reads above 9999 or below 0; purchases run down in about twenty physics steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameData.h"
#include "platform/Runtime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "play/CoinRecord.h"

namespace {

// Checks how CoinRecord's displayed number follows the stored one when coins are added, spent,
// shown or flashed. GameData takes the new amount at once, while coinCount runs after it over the
// following frames and the text shows coinCount held between 0 and 9999. When a run ends,
// updateCoinAction fires, and the tests use its counter both to stop their loops and to see that
// it came once. Frame lengths are chosen per test, because adding is timed in seconds and spending
// in physics steps of 0.02 s.
constexpr Color kRed{1, 0, 0, 1};

// A plain struct instead of a gtest fixture, so that a test can build a fresh world for each case
// of a loop. The action set in the constructor captures this, so the object must stay where it was
// built.
struct CoinFixture {
    Runtime rt;
    CoinRecord* record = nullptr;
    TextMesh* text = nullptr;
    SpriteRenderer* icon = nullptr;
    GameObject* flag = nullptr;
    int actions = 0;

    CoinFixture() {
        rt.world().CreateObject("Main Camera")->AddComponent<Camera>();
        flag = rt.world().CreateObject("CoinFlag");
        text = rt.world().CreateObject("CoinText", &flag->transform())->AddComponent<TextMesh>();
        icon = rt.world().CreateObject("CoinIcon", &flag->transform())->AddComponent<SpriteRenderer>();
        GameObject* o = rt.world().CreateObject("CoinRecord");
        record = o->AddComponent<CoinRecord>();
        record->coinFlag = Ref<Transform>(&flag->transform());
        record->coinText = Ref<TextMesh>(text);
        record->coinUI = Ref<SpriteRenderer>(icon);
        record->coinSprites = {"coin_machine", "coin_night", "coin_clock"};
        record->updateCoinAction = [this] { ++actions; };
    }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
};

TEST(CoinRecordTest, AddingStoresAtOnceAndCountsUpPastTheStoreLimitShowingAtMost9999) {
    CoinFixture f;
    GameData::SetPlayerCoin(9995);
    f.record->AddCoins(10);
    EXPECT_EQ(GameData::GetPlayerCoin(), 9999) << "stored at once, clamped by the store";
    // The target is not clamped like the store: it is 9995 + 10, and the count really runs to
    // 10005 while the text stops at 9999.
    EXPECT_EQ(f.record->targetCoins, 10005);
    EXPECT_EQ(f.text->text, "9995");

    f.Frames(69, 0.01);  // 0.69 s: still waiting before the count
    EXPECT_EQ(f.record->coinCount, 9995);
    f.Frames(2, 0.01);
    EXPECT_EQ(f.record->coinCount, 9996);
    EXPECT_EQ(f.text->text, "9996");

    std::vector<std::string> shown;
    int last = f.record->coinCount;
    // The 3 s limit ends the loop even if the action never comes; the check after it then fails
    // instead of the test hanging.
    while (f.actions == 0 && f.rt.clock().time() < 3) {
        f.rt.Frame(0.01);
        EXPECT_GE(f.record->coinCount, last);
        EXPECT_LE(f.record->coinCount, last + 1) << "one coin per 0.05 s";
        last = f.record->coinCount;
        // Records a text when it differs from the last one. The counts from 9999 to 10005 all read
        // "9999", so they leave a single entry at the end of the list.
        if (shown.empty() || shown.back() != f.text->text) shown.push_back(f.text->text);
    }
    EXPECT_EQ(f.actions, 1);
    EXPECT_EQ(f.record->coinCount, 10005);
    EXPECT_EQ(shown, (std::vector<std::string>{"9996", "9997", "9998", "9999"}));
    // Ten coins at 0.05 s after the 0.7 s wait.
    EXPECT_NEAR(f.rt.clock().time(), 0.7 + 10 * 0.05, 0.02);
    f.Frames(20, 0.01);
    EXPECT_EQ(f.actions, 1);
    EXPECT_EQ(GameData::GetPlayerCoin(), 9999);
}

TEST(CoinRecordTest, SpendingStepsATwentiethPerPhysicsStepThenOneByOne) {
    struct Case {
        int stored, amount, step, bigSteps, unitSteps;
    };
    // The step is a twentieth of the amount, rounded down but at least 1, and is used while more
    // than one step is left. For 100 it is 5: 19 steps take 95, and the last 5 go one by one. For
    // 45 it is 2: 22 steps take 44, and 1 is left. For 7 the division gives 0, so all seven steps
    // are 1.
    for (const Case& c : {Case{300, 100, 5, 19, 5}, Case{50, 7, 1, 0, 7}, Case{300, 45, 2, 22, 1},
                          Case{300, 20, 1, 0, 20}}) {
        SCOPED_TRACE("spend " + std::to_string(c.amount) + " of " + std::to_string(c.stored));
        CoinFixture f;
        GameData::SetPlayerCoin(c.stored);
        f.record->SpendCoins(c.amount);
        EXPECT_EQ(GameData::GetPlayerCoin(), c.stored - c.amount) << "stored at once";
        EXPECT_EQ(f.text->color, kRed);
        // The first step is taken at once, the others one per physics step.
        std::vector<int> counts{f.record->coinCount};
        for (int i = 0; i < 200 && f.actions == 0; ++i) {
            f.rt.Frame(0.02);
            if (f.record->coinCount != counts.back()) counts.push_back(f.record->coinCount);
        }
        // Must hold before the loop below: the number of recorded counts decides which of them are
        // compared with the big step.
        ASSERT_EQ(f.actions, 1);
        ASSERT_EQ(static_cast<int>(counts.size()), c.bigSteps + c.unitSteps);
        int previous = c.stored;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
            EXPECT_EQ(previous - counts[i], i < c.bigSteps ? c.step : 1) << "step " << i;
            previous = counts[i];
        }
        EXPECT_EQ(f.record->coinCount, c.stored - c.amount);
        EXPECT_EQ(f.text->text, std::to_string(c.stored - c.amount));
        EXPECT_EQ(f.text->color, Color::White());
    }
}

TEST(CoinRecordTest, SpendingStepsOncePerPhysicsStepWhateverTheFrameRate) {
    CoinFixture f;
    GameData::SetPlayerCoin(300);
    f.record->SpendCoins(100);
    EXPECT_EQ(f.record->coinCount, 295);
    f.rt.Frame(0.06);  // three physics steps in one frame
    // SpendCoins took the first 5 itself, and three physics steps take 15 more: 295 - 15 = 280.
    // The two frames of 0.01 s after this add up to one further step.
    EXPECT_EQ(f.record->coinCount, 280);
    f.rt.Frame(0.01);  // none
    f.rt.Frame(0.01);  // one
    EXPECT_EQ(f.record->coinCount, 275);
}

TEST(CoinRecordTest, SpendingMoreThanStoredShowsZeroAndStoresZero) {
    CoinFixture f;
    GameData::SetPlayerCoin(10);
    f.record->SpendCoins(50);
    EXPECT_EQ(GameData::GetPlayerCoin(), 0);
    std::vector<std::string> shown;
    for (int i = 0; i < 100 && f.actions == 0; ++i) {
        f.rt.Frame(0.02);
        shown.push_back(f.text->text);
    }
    EXPECT_EQ(f.actions, 1);
    // The count runs down by the whole 50 asked for, not by the 10 that were there, so it ends at
    // 10 - 50 = -40; the store and the text are what stop at 0.
    EXPECT_EQ(f.record->coinCount, -40);
    for (const std::string& s : shown) EXPECT_NE(s[0], '-');
    EXPECT_EQ(f.text->text, "0");
}

TEST(CoinRecordTest, ShowCoinsPicksTheThemeIconAndCapsTheNumber) {
    CoinFixture f;
    f.rt.prefs().SetInt("PlayerCoin", 12000);  // written past the game's own clamp
    // The argument is an index into coinSprites, which has three entries here: 2 picks the last,
    // and the 7 used below is past the end.
    f.record->ShowCoins(2);
    EXPECT_EQ(f.icon->sprite, "coin_clock");
    EXPECT_EQ(f.record->coinCount, 12000);
    EXPECT_EQ(f.text->text, "9999");

    GameData::SetPlayerCoin(42);
    f.record->ShowCoins(7);  // no icon for that theme: the icon stays, the number still shows
    EXPECT_EQ(f.icon->sprite, "coin_clock");
    EXPECT_EQ(f.text->text, "42");
}

TEST(CoinRecordTest, FlashBlinksRedTwiceAndRestartsWhenAskedAgain) {
    CoinFixture f;
    // Runs on to an absolute clock time, so calls must come in rising order. The slack of 1e-9
    // keeps rounding in the summed 0.01 s frames from adding one frame too many.
    auto colourAt = [&](double until) {
        while (f.rt.clock().time() < until - 1e-9) f.rt.Frame(0.01);
        return f.text->color;
    };
    f.record->FlashCoins();
    EXPECT_EQ(f.text->color, kRed);
    EXPECT_EQ(colourAt(0.15), Color::White());
    EXPECT_EQ(colourAt(0.25), kRed);
    f.record->FlashCoins();  // starts again from red at 0.25
    // The samples fit red and white spans of 0.1 s. The first flash would be white from 0.3 on, so
    // red at 0.32 shows that the second call replaced it instead of running beside it.
    EXPECT_EQ(colourAt(0.32), kRed);
    EXPECT_EQ(colourAt(0.40), Color::White());
    EXPECT_EQ(colourAt(0.50), kRed);
    EXPECT_EQ(colourAt(0.60), Color::White());
    EXPECT_EQ(colourAt(0.80), Color::White());
    EXPECT_FALSE(f.record->IsSequenceRunning("FlashCoins"));
}

}  // namespace
