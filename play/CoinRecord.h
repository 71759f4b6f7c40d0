#pragma once
// The coin display in the top right corner, and the one place where coins are added or
// spent: every change stores the new total at once, then the shown number counts to it.
#include <functional>
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class TextMesh;
class SpriteRenderer;

class CoinRecord : public Behaviour {
public:
    Ref<Transform> coinFlag;
    Ref<TextMesh> coinText;
    std::function<void()> updateCoinAction;  // after each count ends
    int coinCount = 0;                       // the number shown
    Ref<SpriteRenderer> coinUI;
    std::vector<std::string> coinSprites;  // one icon per machine theme
    int targetCoins = 0;
    // The drawing order of the display as a whole: its renderers keep their order among
    // themselves and are moved together (the theme shop lifts the display over its panel).
    int sortingGroupOrder = 180;

    static constexpr float kCountDelay = 0.7f, kCountInterval = 0.05f, kFlashInterval = 0.1f;

    static void Describe(Description<CoinRecord>& d);

    void ShowCoins(int themeIndex);
    // Counts up from the stored coins, stored at once (the store keeps at most 9999).
    void AddCoins(int amount);
    // Counts down, a twentieth of the amount per physics step, the last coins one by one.
    void SpendCoins(int amount);
    // Blinks the number red twice: not enough coins.
    void FlashCoins();
    void SetSortingGroupOrder(int order);

private:
    Sequence CountUp(int amount);
    Sequence CountDown(int amount);
    Sequence Flash();
    void Show(int coins);
    void Tint(Color color);
    void CountEnded();
};
