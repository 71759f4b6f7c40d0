#pragma once
// The joystick knob with eyes: idles (winking or looking around every 4 s) and looks the way
// the stick is tilted.
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SkeletonAnimation;

class EyeRockerAnimation : public Behaviour {
public:
    Ref<SkeletonAnimation> barAnim;
    std::string idleName = "idle";
    std::string idleName_1 = "idle-wink";
    std::string idleName_2 = "lookaround";
    std::string leftName = "idle-left";
    std::string rightName = "idle-right";
    bool haveOtherIdle = true;

    static void Describe(Description<EyeRockerAnimation>& d);

    void Start() override;
    void IdleAnimPlay();
    void OtherIdleAnimPlay();
    void LookLeftAnimPlay();
    void LookRightAnimPlay();
};
