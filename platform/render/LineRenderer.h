#pragma once
// A line through points, in world space or in the object's own space, with a width and a
// colour that run from start to end.
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/Strip.h"

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();

    static void Describe(Description<LineRenderer>& d);
    void SetPosition(int index, Vec3 p) {
        if (index >= 0 && index < static_cast<int>(positions.size())) positions[static_cast<size_t>(index)] = p;
    }
    void Submit(DrawList& list, const Camera& camera) override;
    Bounds2D WorldBounds() const override;

private:
    // Into strip_.points, the loop's first point again at its end.
    void WorldPoints() const;
    mutable StripPoints strip_;
};
