#pragma once
// Two delivery drones of the vehicle machine: at each refill moment the first flies in with
// three balls hanging under it, the second follows 3 s later with three more; each lets its
// balls go one after the other over the cabinet's opening and leaves. Tapping a drone
// bounces it.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AddCapsule;
class MyPathMove;
class SkeletonAnimation;
class TweenRotation;

class UAV : public Behaviour {
public:
    Ref<GameObject> m_UAV1, m_UAV2;  // the drones: flown, swayed, tapped
    Ref<SkeletonAnimation> uav1Anim, uav2Anim;
    Ref<MyPathMove> _PathMove1, _PathMove2;
    Ref<AddCapsule> _AddCapsule;
    // Where released balls go; empty: the scene root.
    Ref<Transform> ballParent;
    float clickRadius = 1.2f;  // world units around a drone that count as a tap on it
    std::vector<TemplateRef> batchTemplates;
    std::vector<int> batchKeys;
    int deliveredCount = 0;

    static constexpr int kBatchSize = 6;
    static constexpr int kPerDrone = 3;
    static constexpr float kSecondDrone = 3;    // after the first
    static constexpr float kLetGo = 1.9f;       // arrival to the first release
    static constexpr float kReleaseInterval = 0.1f;
    static constexpr float kLeaveAfter = 4;     // after a drone's third release
    static constexpr float kHeldScale = 0.65f;

    static void Describe(Description<UAV>& d);

    // Bound to the round controller's addCapsuleEvent.
    void UAVAddCapsule();
    void UAV1ComeIn();
    void UAV2ComeIn();
    void ClickBounce1();
    void ClickBounce2();

    void Start() override;
    void Update() override;

private:
    struct Drone {
        GameObject* carrier;
        SkeletonAnimation* anim;
        MyPathMove* path;
    };
    Drone DroneOf(int which) const;
    void Plan();
    Sequence ComeIn(int which);
    GameObject* LoadBall(GameObject& drone, int index, int slot);
    void Release(GameObject& ball);
};
