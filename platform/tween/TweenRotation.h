#pragma once
// Widget tweener of an object's local rotation, as Euler angles in degrees (the angles are
// interpolated, so 0 to 360 turns once).
#include "platform/tween/WidgetTweener.h"

class TweenRotation final : public WidgetTweener {
public:
    Vec3 from{}, to{};

    static void Describe(Description<TweenRotation>& d) {
        d.Base<WidgetTweener>();
        d.Field("from", &TweenRotation::from);
        d.Field("to", &TweenRotation::to);
    }
    // The value at eased factor f.
    Vec3 ValueAt(float f) const;
    Vec3 value() const;
    void SetValue(Vec3 v);

protected:
    void OnUpdate(float f, bool finished) override { SetValue(ValueAt(f)); }
};
