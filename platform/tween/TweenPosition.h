#pragma once
// Widget tweener of an object's position (local, or world with worldSpace).
#include "platform/tween/WidgetTweener.h"

class TweenPosition final : public WidgetTweener {
public:
    Vec3 from{}, to{};
    bool worldSpace = false;
    static void Describe(Description<TweenPosition>& d) {
        d.Base<WidgetTweener>();
        d.Field("from", &TweenPosition::from);
        d.Field("to", &TweenPosition::to);
        d.Field("worldSpace", &TweenPosition::worldSpace);
    }
    // The value at eased factor f.
    Vec3 ValueAt(float f) const;
    Vec3 value() const;
    void SetValue(Vec3 v);

protected:
    void OnUpdate(float f, bool finished) override { SetValue(ValueAt(f)); }
};
