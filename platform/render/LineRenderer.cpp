/*
 * Draws a polyline as one strip whose width and colour blend from the start values to the end
 * values. Submit and WorldBounds both call WorldPoints first, which refills the shared strip_, so
 * neither may count on what the other left there.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/LocalToWorld.h"

TOYCLAW_REGISTER(LineRenderer);

void LineRenderer::Describe(Description<LineRenderer>& d) {
    d.Field("positions", &LineRenderer::positions);
    d.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    d.Field("loop", &LineRenderer::loop);
    d.Field("startWidth", &LineRenderer::startWidth);
    d.Field("endWidth", &LineRenderer::endWidth);
    d.Field("startColor", &LineRenderer::startColor);
    d.Field("endColor", &LineRenderer::endColor);
    d.Field("sortingLayer", &LineRenderer::sortingLayer);
    d.Field("sortingOrder", &LineRenderer::sortingOrder);
}

void LineRenderer::WorldPoints() const {
    strip_.Clear();
    std::vector<Vec2>& pts = strip_.points;
    LocalToWorld m = LocalToWorld::Of(transform());
    for (auto& p : positions) pts.push_back(useWorldSpace ? p.xy() : m(p.xy()));
    // Three points become four, so the closing edge is drawn; two points already share their one
    // edge and stay as they are.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
}

void LineRenderer::Submit(DrawList& list, const Camera&) {
    WorldPoints();
    const std::vector<Vec2>& pts = strip_.points;
    if (pts.size() < 2) return;
    for (size_t i = 0; i < pts.size(); ++i) {
        // The blend goes by index, not by length: three points get 0, 0.5 and 1 however far apart
        // they lie. The size check above keeps the divisor from being zero.
        float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        strip_.widths.push_back(mathf::Lerp(startWidth, endWidth, t));
        strip_.colors.push_back(Color::Lerp(startColor, endColor, t));
    }
    DrawCommand& d = list.Add();
    d.layer = sortingLayer;
    d.order = sortingOrder;
    d.depth = transform().position().z;
    BuildStrip(d, pts, strip_.widths, strip_.colors);
}

Bounds2D LineRenderer::WorldBounds() const {
    Bounds2D b;
    float w = std::max(startWidth, endWidth) / 2;
    WorldPoints();
    for (Vec2 p : strip_.points) {
        Encapsulate(b, p - Vec2{w, w});
        Encapsulate(b, p + Vec2{w, w});
    }
    // With no points the box is inside out, min above max, yet marked valid.
    if (!b.valid) return {{1, 1}, {-1, -1}, true};
    return b;
}
