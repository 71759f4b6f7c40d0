#pragma once
// Widget tweener of the colour of the object's widget or sprite (its ColorTarget).
#include "platform/tween/WidgetTweener.h"
#include "platform/tween/ColorTarget.h"

class TweenColor final : public WidgetTweener {
public:
    Color from, to;

    static void Describe(Description<TweenColor>& d) {
        d.Base<WidgetTweener>();
        d.Field("from", &TweenColor::from);
        d.Field("to", &TweenColor::to);
    }
    // The value at eased factor f.
    Color ValueAt(float f) const;
    Color value() const;
    void SetValue(Color v);

protected:
    void OnUpdate(float f, bool finished) override { SetValue(ValueAt(f)); }

private:
    ColorTarget* Target();
    bool warned_ = false;
};
