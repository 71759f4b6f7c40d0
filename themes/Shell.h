#pragma once
// The seashell of the sea machine: at each refill moment it glides in over the opening,
// opens and spits the six balls the refill chooser planned, one on each "spit" of its
// animation, and closes again. Tapping the shell bounces it.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AddCapsule;
class MyPathMove;
class SkeletonAnimation;

class Shell : public Behaviour {
public:
    Ref<GameObject> m_Shell;  // the carrier: moved along the path, tapped, where balls appear
    Ref<SkeletonAnimation> shellAnim;
    Ref<MyPathMove> _PathMove;
    Ref<AddCapsule> _AddCapsule;
    float clickRadius = 1.3f;  // world units around the carrier that count as a tap on it
    std::vector<TemplateRef> batchTemplates;
    std::vector<int> batchKeys;
    int deliveredCount = 0;

    static constexpr int kBatchSize = 6;
    static constexpr float kSpitAfter = 1.5f;   // from the trigger to the spitting
    static constexpr float kHideAfter = 10;     // from the trigger
    static constexpr float kCloseAfter = 0.6f;  // from the sixth ball to the closing "loop"
    static constexpr float kBallScale = 0.7f, kGrowTime = 0.5f;

    static void Describe(Description<Shell>& d);

    // Bound to the round controller's addCapsuleEvent. A trigger during a visit starts the
    // visit over with a new batch, so no trigger brings more than six.
    void ShellAddCapsule();
    void ClickBounce();
    // The animation's skeletal events: "spit" brings the next ball.
    void OnSkeletonEvent(const std::string& name);

    void Start() override;
    void Update() override;

private:
    Sequence Visit();
    Sequence Close();
    void Plan();
    void HookEvents();
    void SpitBall();
    bool spitting_ = false;
};
