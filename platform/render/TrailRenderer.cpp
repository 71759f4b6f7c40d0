/*
 * Keeps a list of timed positions and draws it as one tapering strip. LateUpdate ages the list and
 * extends it, Submit turns it into strip_ and a single draw command, and WorldBounds encloses the
 * same points. Both drawing and ageing read the runtime clock, so a point's look depends on its
 * age, not its index.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/Runtime.h"
#include "platform/render/LocalToWorld.h"

TOYCLAW_REGISTER(TrailRenderer);

void TrailRenderer::Describe(Description<TrailRenderer>& d) {
    d.Field("time", &TrailRenderer::time);
    d.Field("startWidth", &TrailRenderer::startWidth);
    d.Field("endWidth", &TrailRenderer::endWidth);
    d.Field("startColor", &TrailRenderer::startColor);
    d.Field("endColor", &TrailRenderer::endColor);
    d.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    d.Field("emitting", &TrailRenderer::emitting);
    d.Field("sortingLayer", &TrailRenderer::sortingLayer);
    d.Field("sortingOrder", &TrailRenderer::sortingOrder);
    d.Operation("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::LateUpdate() {
    double now = runtime().clock().time();
    // Runs before the emitting test, so a trail that has stopped emitting still shrinks away.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    Vec2 here = transform().position().xy();
    // At 0.02 units a frame and a minimum of 0.05, every third frame records a point. The empty
    // test also guards back().
    if (points_.empty() || Vec2::Distance(points_.back().position, here) >= minVertexDistance) points_.push_back({here, now});
}

void TrailRenderer::Submit(DrawList& list, const Camera&) {
    double now = runtime().clock().time();
    strip_.Clear();
    auto add = [&](const Point& p) {
        // With time 0.5, a point 0.25 seconds old gets age 0.5, halfway between start and end. A
        // time of zero skips the division and gives the end look.
        float age = time > 0 ? static_cast<float>(std::clamp((now - p.born) / time, 0.0, 1.0)) : 1.0f;
        strip_.points.push_back(p.position);
        strip_.widths.push_back(mathf::Lerp(startWidth, endWidth, age));
        strip_.colors.push_back(Color::Lerp(startColor, endColor, age));
    };
    for (auto& p : points_) add(p);
    // The head follows the object between recorded points.
    if (emitting) add({transform().position().xy(), now});
    if (strip_.points.size() < 2) return;
    DrawCommand& d = list.Add();
    d.layer = sortingLayer;
    d.order = sortingOrder;
    d.depth = transform().position().z;
    BuildStrip(d, strip_.points, strip_.widths, strip_.colors);
}

Bounds2D TrailRenderer::WorldBounds() const {
    Bounds2D b;
    float w = std::max(startWidth, endWidth) / 2;
    for (auto& p : points_) {
        Encapsulate(b, p.position - Vec2{w, w});
        Encapsulate(b, p.position + Vec2{w, w});
    }
    // The object's own position counts even with no points recorded.
    Vec2 here = transform().position().xy();
    Encapsulate(b, here - Vec2{w, w});
    Encapsulate(b, here + Vec2{w, w});
    return b;
}
