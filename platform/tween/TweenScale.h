#pragma once
// Widget tweener of an object's local scale.
#include "platform/tween/WidgetTweener.h"

class TweenScale final : public WidgetTweener {
public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};

    static void Describe(Description<TweenScale>& d) {
        d.Base<WidgetTweener>();
        d.Field("from", &TweenScale::from);
        d.Field("to", &TweenScale::to);
    }
    // The value at eased factor f.
    Vec3 ValueAt(float f) const;
    Vec3 value() const;
    void SetValue(Vec3 v);

protected:
    void OnUpdate(float f, bool finished) override { SetValue(ValueAt(f)); }
};
