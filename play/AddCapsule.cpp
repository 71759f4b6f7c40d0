/*
 * Decides what goes into each batch in two steps: NextBatch sets a quota per kind, then PickBall
 * draws at random until a kind with room comes up. The quotas are also the memory between batches,
 * since each later mix is computed from the one before. Coin balls and toy balls come from the
 * same templates, so only keyList tells them apart.
 */
#include "play/AddCapsule.h"

#include <string>

#include "framework/App.h"
#include "platform/Runtime.h"

TOYCLAW_REGISTER(AddCapsule);

std::vector<TemplateRef> AddCapsule::NextBatch() {
    keyList.clear();
    if (isFirstBatch) {
        // The upper bound is exclusive, so c is 2, 3 or 4. With c = 2 the batch is 2 coins, 1 toy
        // ball, 2 coin balls and 1 pay ball.
        int c = runtime().random().Range(2, 5);
        coinQuota = c;
        toyBallQuota = (6 - c) / 2 - 1;
        coinBallQuota = 6 - c - (6 - c) / 2;
        payBallQuota = 1;
        isFirstBatch = false;
        App::Log("第一次添加球" + std::to_string(c) + "个金币" + std::to_string(toyBallQuota) + "个娃娃球" +
                 std::to_string(coinBallQuota) + "个金币,1个收费球");
    } else {
        // Mirrors the previous mix: after 2 coins and 1 toy ball come 4 coins, 1 toy ball and 1
        // coin ball, and the batch after that has 2 coins again.
        coinQuota = 6 - coinQuota;
        toyBallQuota = 2 - toyBallQuota;
        coinBallQuota = 6 - toyBallQuota - coinQuota;
        payBallQuota = 0;
        App::Log("第二次添加球" + std::to_string(coinQuota) + "个金币" + std::to_string(toyBallQuota) + "个娃娃球" +
                 std::to_string(coinBallQuota) + "个金币球");
    }
    coinsPicked = toyBallsPicked = coinBallsPicked = payBallsPicked = 0;
    std::vector<TemplateRef> batch;
    for (int i = 0; i < kBatchSize; ++i) batch.push_back(PickBall());
    return batch;
}

TemplateRef AddCapsule::AnyToyBall() {
    if (capsuleBallObjects.empty()) {
        App::LogError("AddCapsule has no toy ball templates");
        return {};
    }
    return capsuleBallObjects[runtime().random().Range(0, static_cast<int>(capsuleBallObjects.size()))];
}

TemplateRef AddCapsule::PickBall() {
    Random& random = runtime().random();
    // The quotas always add up to the batch size, so some draw finds room.
    for (;;) {
        // While all kinds have room, a coin comes up in half of the draws, a coin ball in a
        // quarter, a pay ball in a tenth and a toy ball in the rest. A kind that is full just
        // causes another draw.
        if (random.Range(0, 2) == 0) {
            if (coinsPicked < coinQuota) {
                ++coinsPicked;
                keyList.push_back(kCoin);
                return coinObject;
            }
        } else if (random.Range(0, 2) == 1) {
            if (coinBallsPicked < coinBallQuota) {
                ++coinBallsPicked;
                keyList.push_back(kCoinBall);
                return AnyToyBall();
            }
        } else if (random.Value() > 0.6f) {
            if (payBallsPicked < payBallQuota) {
                ++payBallsPicked;
                keyList.push_back(kPayBall);
                return payCapsuleBall;
            }
        } else if (toyBallsPicked < toyBallQuota) {
            ++toyBallsPicked;
            keyList.push_back(kToyBall);
            return AnyToyBall();
        }
    }
}
