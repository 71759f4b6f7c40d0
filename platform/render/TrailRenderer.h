#pragma once
// A ribbon left behind a moving object: points older than `time` seconds drop off; width and
// colour run from the object (start) to the oldest point (end), so the tail fades.
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/Strip.h"

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;
    float startWidth = 0.2f, endWidth = 0;
    Color startColor = Color::White(), endColor = Color::Clear();
    float minVertexDistance = 0.05f;
    bool emitting = true;

    static void Describe(Description<TrailRenderer>& d);
    void Clear() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }

    void OnEnable() override { Clear(); }
    void LateUpdate() override;
    void Submit(DrawList& list, const Camera& camera) override;
    Bounds2D WorldBounds() const override;

private:
    struct Point {
        Vec2 position;
        double born;
    };
    std::vector<Point> points_;  // oldest first
    StripPoints strip_;          // this frame's, refilled
};
