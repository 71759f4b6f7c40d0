#pragma once
// A ribbon along a polyline, for lines and trails: each point has its own width and colour;
// joints use the averaged direction of their two segments.
#include <vector>

#include "platform/render/DrawList.h"

// A strip's points, widths and colours, kept by its renderer and refilled each frame.
struct StripPoints {
    std::vector<Vec2> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    void Clear() {
        points.clear();
        widths.clear();
        colors.clear();
    }
};

inline void BuildStrip(DrawCommand& d, const std::vector<Vec2>& points, const std::vector<float>& widths,
                       const std::vector<Color>& colors) {
    size_t n = points.size();
    if (n < 2) return;
    int base = static_cast<int>(d.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        Vec2 dir;
        if (i > 0) dir += (points[i] - points[i - 1]).Normalized();
        if (i + 1 < n) dir += (points[i + 1] - points[i]).Normalized();
        dir = dir.Normalized();
        if (dir.SqrLength() == 0) dir = {1, 0};
        Vec2 normal{-dir.y, dir.x};
        float half = widths[i] * 0.5f;
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        d.vertices.push_back({points[i] + normal * half, {u, 0}, colors[i]});
        d.vertices.push_back({points[i] - normal * half, {u, 1}, colors[i]});
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        int a = base + 2 * i;
        d.indices.insert(d.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}
