#pragma once
// Widget tweener of the alpha of the object's widget or sprite (its ColorTarget).
#include "platform/tween/WidgetTweener.h"
#include "platform/tween/ColorTarget.h"

class TweenAlpha final : public WidgetTweener {
public:
    float from = 1, to = 1;

    static void Describe(Description<TweenAlpha>& d) {
        d.Base<WidgetTweener>();
        d.Field("from", &TweenAlpha::from);
        d.Field("to", &TweenAlpha::to);
    }
    // The value at eased factor f.
    float ValueAt(float f) const;
    float value() const;
    void SetValue(float v);

protected:
    void OnUpdate(float f, bool finished) override { SetValue(ValueAt(f)); }

private:
    ColorTarget* Target();
    bool warned_ = false;
};
