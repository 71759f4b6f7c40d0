#pragma once
// The machine's initial fill: 19 or 20 balls, one per physics step, at the clone points.
// Between 6 and 10 coins, 1 or 2 prop balls, 2 second-look toy balls and toy balls, of which
// up to half are turned into coin balls.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class CapsuleCloneManage : public Behaviour {
public:
    TemplateRef coinObject, propBallObject, payCapsuleBall;
    std::vector<TemplateRef> capsuleBallObjects;
    int coinQuota = 0, propQuota = 0, ballQuota = 0, payQuota = 0;
    int coinsMade = 0, propsMade = 0, ballsMade = 0, paysMade = 0;
    std::vector<Ref<Transform>> clonePoints;

    static constexpr int kBaseBalls = 18;

    static void Describe(Description<CapsuleCloneManage>& d) {
        d.Field("coinObject", &CapsuleCloneManage::coinObject);
        d.Field("propBallObject", &CapsuleCloneManage::propBallObject);
        d.Field("payCapsuleBall", &CapsuleCloneManage::payCapsuleBall);
        d.Field("capsuleBallObjects", &CapsuleCloneManage::capsuleBallObjects);
        d.Field("coinQuota", &CapsuleCloneManage::coinQuota);
        d.Field("propQuota", &CapsuleCloneManage::propQuota);
        d.Field("ballQuota", &CapsuleCloneManage::ballQuota);
        d.Field("payQuota", &CapsuleCloneManage::payQuota);
        d.Field("clonePoints", &CapsuleCloneManage::clonePoints);
    }

    void Start() override;

private:
    Sequence Fill();
    TemplateRef PickFillBall();
};
