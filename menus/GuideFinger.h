#pragma once
// One finger of a slide hint: the hand that slides, the press-in tweener on the finger, the
// finger picture and the touch point under it.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class TweenPosition;

class GuideFinger : public Behaviour {
public:
    Ref<GameObject> hand;
    Ref<TweenPosition> depthTween;
    Ref<GameObject> finger;
    Ref<GameObject> fingerPoint;

    static void Describe(Description<GuideFinger>& d);
};
