/*
 * Fills the machine with a random mix whose totals are fixed before the first ball is made. Fill
 * draws the quotas and clears the counters, then takes one template per physics step from
 * PickFillBall, which counts each pick against its quota. Fill places the ball, sets its knock
 * sounds and may turn a toy ball into a coin ball.
 */
#include "play/CapsuleCloneManage.h"

#include <string>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(CapsuleCloneManage);

void CapsuleCloneManage::Start() { StartSequence(Fill()); }

Sequence CapsuleCloneManage::Fill() {
    Random& random = runtime().random();
    coinQuota = random.Range(6, 11);
    propQuota = random.Range(1, 3);
    // Coins and balls together make kBaseBalls, and the second-look balls come out of ballQuota.
    // With 8 coins, ballQuota is 10: 2 second-look balls and 8 toy balls.
    ballQuota = kBaseBalls - coinQuota;
    payQuota = 2;
    coinsMade = propsMade = ballsMade = paysMade = 0;
    int half = ballQuota / 2;
    int coinBallsSet = 0, toyBallsSet = 0;
    GameManage* round = GameManage::Instance();
    bool underWater = round && round->toyKind == "monster";

    for (int i = 0; i < propQuota + kBaseBalls; ++i) {
        // The pick comes before the clone point is checked, so a missing point costs that ball but
        // the quotas still match the number of loops.
        TemplateRef pick = PickFillBall();
        if (i >= static_cast<int>(clonePoints.size()) || !clonePoints[i]) {
            App::LogError("CapsuleCloneManage has no clone point " + std::to_string(i));
        } else if (GameObject* ball = runtime().Instantiate(pick.name, &transform())) {
            ball->transform().SetPosition(clonePoints[i]->position());
            if (auto* capsule = ball->GetComponent<CapsuleBall>()) {
                if (underWater) capsule->m_hitType = HitType::UnderWater;
                if (capsule->capsuleKind == CapsuleKind::ToyBall) {
                    int draw = random.Range(0, 2);
                    // The second test caps the toys, so the draw decides the order more than the
                    // totals. With ballQuota 10, half is 5 and the cap is 10 - 5 - 2 = 3: eight
                    // toy balls end as 5 coin balls and 3 toys.
                    if ((draw == 0 && coinBallsSet < half) || ballQuota - half - payQuota <= toyBallsSet) {
                        capsule->capsuleKind = CapsuleKind::CoinBall;
                        ++coinBallsSet;
                    } else {
                        ++toyBallsSet;
                    }
                }
            }
        }
        co_await NextPhysicsStep();  // one ball per step, so they do not start inside each other
    }
    // The 2 at the end is fixed text, so it has to change together with payQuota.
    App::Log(std::to_string(coinBallsSet) + "个金币球" + std::to_string(toyBallsSet) + "个娃娃球,2个付费球");
}

TemplateRef CapsuleCloneManage::PickFillBall() {
    Random& random = runtime().random();
    // The quotas add up to the number of balls, so every draw of the fill finds room.
    for (;;) {
        // With coinQuota 8, draws 0 to 8 ask for a coin, 19 and 20 for a prop ball, and 9 to 18
        // for a second-look ball (about 30%) or a toy ball. A kind that is used up leads to a new
        // draw, not to another kind.
        int r = random.Range(0, 21);
        if (r <= coinQuota) {
            if (coinsMade < coinQuota) {
                ++coinsMade;
                return coinObject;
            }
        } else if (r >= 19) {
            if (propsMade < propQuota) {
                ++propsMade;
                return propBallObject;
            }
        } else if (random.Value() > 0.7f) {
            if (paysMade < payQuota) {
                ++paysMade;
                return payCapsuleBall;
            }
        } else if (ballsMade < ballQuota - payQuota) {
            // Counting before the list is checked lets the fill come to an end even without
            // templates.
            ++ballsMade;
            if (capsuleBallObjects.empty()) {
                App::LogError("CapsuleCloneManage has no toy ball templates");
                return {};
            }
            return capsuleBallObjects[random.Range(0, static_cast<int>(capsuleBallObjects.size()))];
        }
    }
}
