#pragma once
// The refill chooser: theme events that drop fresh balls into the machine ask it for a batch
// of six templates. The first batch holds one second-look toy ball; later batches alternate
// between two mixes of coins, toy balls and coin balls.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AddCapsule : public Behaviour {
public:
    // Keys of keyList, one per template of the last batch.
    static constexpr int kCoin = 0, kToyBall = 1, kCoinBall = 2, kPayBall = 3;
    static constexpr int kBatchSize = 6;

    TemplateRef coinObject;
    std::vector<TemplateRef> capsuleBallObjects;
    TemplateRef payCapsuleBall;
    int coinQuota = 0, toyBallQuota = 0, coinBallQuota = 0, payBallQuota = 0;
    int coinsPicked = 0, toyBallsPicked = 0, coinBallsPicked = 0, payBallsPicked = 0;
    bool isFirstBatch = true;
    std::vector<int> keyList;

    static void Describe(Description<AddCapsule>& d) {
        d.Field("coinObject", &AddCapsule::coinObject);
        d.Field("capsuleBallObjects", &AddCapsule::capsuleBallObjects);
        d.Field("payCapsuleBall", &AddCapsule::payCapsuleBall);
        d.Field("coinQuota", &AddCapsule::coinQuota);
        d.Field("toyBallQuota", &AddCapsule::toyBallQuota);
        d.Field("coinBallQuota", &AddCapsule::coinBallQuota);
        d.Field("payBallQuota", &AddCapsule::payBallQuota);
        d.Field("isFirstBatch", &AddCapsule::isFirstBatch);
    }

    // Six templates in draw order; keyList gets their keys. The caller makes the balls and
    // sets capsuleKind to ToyBall for key 1 and CoinBall for key 2.
    std::vector<TemplateRef> NextBatch();

private:
    TemplateRef PickBall();
    TemplateRef AnyToyBall();
};
