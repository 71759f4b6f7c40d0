#pragma once
// Anything with a colour that tweens may drive: sprite renderers, widgets, labels. A widget's
// alpha is its colour's alpha, so alpha tweens go through the same two calls.
#include "platform/core/Math.h"

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};
