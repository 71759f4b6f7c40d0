#pragma once
// Base of everything that draws: the rendering module asks each enabled renderer on an
// active object for its draw commands once a frame, and tells it when it enters or leaves
// the camera's view (became visible / invisible moments of the object's behaviours).
#include "platform/objects/Behaviour.h"
#include "platform/render/DrawList.h"

class Camera;

struct Bounds2D {
    Vec2 min, max;
    bool valid = false;
};

class Renderer : public Behaviour {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Appends this frame's commands. Called only while enabled and active.
    virtual void Submit(DrawList& list, const Camera& camera) = 0;
    // World bounds for visibility; invalid bounds count as always visible.
    virtual Bounds2D WorldBounds() const { return {}; }
    bool isVisible() const { return visible_; }
    // Before a scene's first frame: asks for the art it will draw to be read ahead (through
    // SpriteStore::ReadAhead), when it shows in `view` (if given). Changes nothing else.
    virtual void ReadArtAhead(const Bounds2D* view) { (void)view; }

private:
    friend class RenderModule;
    bool visible_ = false;
};
