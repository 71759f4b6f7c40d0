#pragma once
// A skeletal character in the interface (the overlay pass): the same animation state as
// SkeletonAnimation, drawn in interface units (`unitsPerSkeletonUnit` of them per skeleton
// unit) just above the widget it sits in.
#include "platform/skeletal/SkeletonAnimation.h"

class SkeletonGraphic : public SkeletonAnimation {
public:
    float unitsPerSkeletonUnit = 100;

    static void Describe(Description<SkeletonGraphic>& d) {
        d.Base<SkeletonAnimation>();
        d.Field("unitsPerSkeletonUnit", &SkeletonGraphic::unitsPerSkeletonUnit);
    }
    Bounds2D WorldBounds() const override { return {}; }  // the interface is always in view

protected:
    DrawPass pass() const override { return DrawPass::Overlay; }
    int drawOrderBase() const override;
    float unitScale() const override { return unitsPerSkeletonUnit; }
};
