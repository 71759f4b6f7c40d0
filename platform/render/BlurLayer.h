#pragma once
// Blurs what is drawn below it (sorted before it) inside its rectangle, or over the whole
// view, with an optional tint: frosted panels behind pop-ups.
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"

class BlurLayer : public Renderer {
public:
    float blurRadius = 0.3f;  // world (or overlay) units
    bool fullScreen = true;
    Vec2 size{4, 3};          // when not full screen, centred on the object
    Color tint = Color::White();
    bool overlay = false;     // blur in the interface pass (everything of the world is below)

    static void Describe(Description<BlurLayer>& d);
    void Submit(DrawList& list, const Camera& camera) override;
};
