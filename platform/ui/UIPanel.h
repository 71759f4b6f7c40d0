#pragma once
// Groups widgets: its alpha fades everything below it, its depth orders whole groups (a
// panel above draws over a panel below, whatever its widgets' own depths), and it may clip
// what is below it, for drawing and touches alike, to a rectangle in its own units.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class UIPanel : public Behaviour {
public:
    float alpha = 1;
    int depth = 0;
    bool clipping = false;
    Vec2 clipSize{100, 100};
    Vec2 clipOffset{0, 0};  // centre of the clip rectangle

    static void Describe(Description<UIPanel>& d) {
        d.Field("alpha", &UIPanel::alpha);
        d.Field("depth", &UIPanel::depth);
        d.Field("clipping", &UIPanel::clipping);
        d.Field("clipSize", &UIPanel::clipSize);
        d.Field("clipOffset", &UIPanel::clipOffset);
    }
    // Own alpha times the alphas of every widget and panel above.
    float finalAlpha() const;
};
