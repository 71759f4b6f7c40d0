/*
 * Keeps the stored coin total and the number on screen apart: a change writes the new total first,
 * then a coroutine moves coinCount towards targetCoins and redraws it. An interrupted count
 * therefore loses no coins, only the animation. updateCoinAction, when set, is called as a count
 * ends.
 */
#include "play/CoinRecord.h"

#include "framework/App.h"
#include "framework/GameData.h"
#include "platform/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

TOYCLAW_REGISTER(CoinRecord);

namespace {
constexpr Color kRed{1, 0, 0, 1};
}

void CoinRecord::Describe(Description<CoinRecord>& d) {
    d.Field("coinFlag", &CoinRecord::coinFlag);
    d.Field("coinText", &CoinRecord::coinText);
    d.Field("coinCount", &CoinRecord::coinCount);
    d.Field("coinUI", &CoinRecord::coinUI);
    d.Field("coinSprites", &CoinRecord::coinSprites).Names(AssetKind::Sprite);
    d.Field("targetCoins", &CoinRecord::targetCoins);
    d.Field("sortingGroupOrder", &CoinRecord::sortingGroupOrder);
    d.Operation("ShowCoins", &CoinRecord::ShowCoins);
    d.Operation("AddCoins", &CoinRecord::AddCoins);
    d.Operation("SpendCoins", &CoinRecord::SpendCoins);
    d.Operation("FlashCoins", &CoinRecord::FlashCoins);
    d.Operation("SetSortingGroupOrder", &CoinRecord::SetSortingGroupOrder);
}

void CoinRecord::ShowCoins(int themeIndex) {
    if (coinUI && themeIndex >= 0 && themeIndex < static_cast<int>(coinSprites.size()))
        coinUI->SetSprite(coinSprites[themeIndex]);
    else
        App::LogWarning("CoinRecord has no coin icon for theme " + std::to_string(themeIndex));
    // The number is refreshed from the store even when the theme has no icon.
    coinCount = GameData::GetPlayerCoin();
    Show(coinCount);
}

void CoinRecord::AddCoins(int amount) { StartSequence(CountUp(amount)); }

void CoinRecord::SpendCoins(int amount) { StartSequence(CountDown(amount)); }

void CoinRecord::FlashCoins() {
    // Stopped by name first, so quick repeats restart the blink instead of mixing their reds and
    // whites.
    StopSequence("FlashCoins");
    StartSequence("FlashCoins", Flash());
}

void CoinRecord::SetSortingGroupOrder(int order) {
    // Moves the renderers by the difference: going from 180 to 200 adds 20 to each. Writing
    // sortingGroupOrder directly would make the next shift wrong.
    int shift = order - sortingGroupOrder;
    sortingGroupOrder = order;
    gameObject().ForEachComponentInChildren<Renderer>([shift](Renderer* r) { r->sortingOrder += shift; }, true);
}

Sequence CoinRecord::CountUp(int amount) {
    int stored = GameData::GetPlayerCoin();
    // Not capped, unlike the number Show draws, so near the maximum the count may run on while the
    // display stands still.
    targetCoins = stored + amount;
    coinCount = stored;
    GameData::SetPlayerCoin(targetCoins);
    Show(coinCount);
    co_await Seconds(kCountDelay);
    for (;;) {
        if (coinCount >= targetCoins) {
            CountEnded();
            co_return;
        }
        ++coinCount;
        Show(coinCount);
        co_await Seconds(kCountInterval);
    }
}

Sequence CoinRecord::CountDown(int amount) {
    int stored = GameData::GetPlayerCoin();
    targetCoins = stored - amount;
    coinCount = stored;
    GameData::SetPlayerCoin(targetCoins);
    // Spending 50 of 100 gives a step of 2: the number falls from 100 to 52 in 24 steps, then to
    // 51 and 50. Amounts below 40 go one by one.
    int step = amount <= 20 ? 1 : amount / 20;
    Tint(kRed);
    for (;;) {
        if (targetCoins >= coinCount) {
            Tint(Color::White());
            CountEnded();
            co_return;
        }
        // The full step is taken only while it stays above the target, so the count lands on it
        // exactly.
        coinCount -= targetCoins + step < coinCount ? step : 1;
        Show(coinCount);
        co_await NextPhysicsStep();
    }
}

Sequence CoinRecord::Flash() {
    for (int i = 0; i < 2; ++i) {
        Tint(kRed);
        co_await Seconds(kFlashInterval);
        Tint(Color::White());
        co_await Seconds(kFlashInterval);
    }
}

void CoinRecord::Show(int coins) {
    if (!coinText) return;
    if (coins > GameData::kMaxCoins) coins = GameData::kMaxCoins;
    if (coins < 0) coins = 0;
    coinText->SetText(std::to_string(coins));
}

void CoinRecord::Tint(Color color) {
    if (coinText) coinText->SetColor(color);
}

void CoinRecord::CountEnded() {
    if (updateCoinAction) updateCoinAction();
}
