#pragma once
// The two flowers of the jewel machine: at each refill moment they come up out of the
// cabinet's floor, flower 2 at once and flower 1 half a second later, and each spits three of
// the six balls the refill chooser planned, one on each "spit" of its animation (flower 1 the
// first three, flower 2 the last three), then sinks away again. While a flower spits, a tap
// on its own trigger bounces that flower only.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AddCapsule;
class SkeletonAnimation;
struct SkeletonEvent;

class Flower : public Behaviour {
public:
    Ref<GameObject> m_Flower_1, m_Flower_2;  // the carriers: bounced when their trigger is tapped
    Ref<SkeletonAnimation> flowerAnim_1, flowerAnim_2;
    Ref<AddCapsule> _AddCapsule;
    Ref<Transform> clonePoint_1, clonePoint_2;  // where each flower's balls appear
    Vec2 addBallForce_1, addBallForce_2;        // the push each flower gives its balls
    Ref<GameObject> clickTrigger_1, clickTrigger_2;  // tappable while the flower spits
    std::vector<TemplateRef> batchTemplates;
    std::vector<int> batchKeys;
    int deliveredCount_1 = 0, deliveredCount_2 = 0;

    static constexpr int kBatchSize = 6, kPerFlower = 3;
    static constexpr float kFlower1After = 0.5f;   // flower 2 comes up at once
    static constexpr float kSpitAfter = 1.33f;     // "appear" to the spitting
    static constexpr float kIdleAfter = 0.5f;      // third ball to "idle"
    static constexpr float kSinkAfter = 1.3f;      // "idle" to "disappear"
    static constexpr float kHideAfter = 1.3f;      // "disappear" to hidden
    static constexpr float kBallScale = 0.4f, kGrowTime = 0.5f;

    static void Describe(Description<Flower>& d);

    // Bound to the round controller's addCapsuleEvent. A trigger during a visit starts it
    // over with a new batch, so no trigger brings more than six balls.
    void FlowerAddCapsule();
    void ClickBounce_1();
    void ClickBounce_2();
    // Each flower's skeletal events: a "spit" is one of its three balls, later ones nothing.
    void OnSkeletonEvent_1(const SkeletonEvent& e);
    void OnSkeletonEvent_2(const SkeletonEvent& e);

    void Start() override;

private:
    struct Side {
        Ref<GameObject>& carrier;
        Ref<SkeletonAnimation>& anim;
        Ref<Transform>& clonePoint;
        Vec2& force;
        Ref<GameObject>& trigger;
        int& delivered;
        int firstBall;
        const char* name;
    };
    Side side(int flower);
    Sequence ComeUp(int flower, float delay);
    Sequence GoDown(int flower);
    void Plan();
    void Listen(int flower);
    void OnSpit(int flower, const SkeletonEvent& e);
    void SpitBall(const Side& s, int index);
    void Bounce(int flower);
};
