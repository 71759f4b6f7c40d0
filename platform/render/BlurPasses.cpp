/*
 * Finds the pixels a blur command covers and makes a small, blurred copy of them on the CPU.
 * Bounds gives the clipped rectangle, which ShrinkAndBlur averages down by kScale and smooths with
 * repeated BoxPass calls. The two vectors are the caller's, so their storage can be reused between
 * calls.
 */
#include "platform/render/BlurPasses.h"

#include <algorithm>
#include <cmath>

namespace BlurPasses {

namespace {

// One box blur pass along the rows or the columns of an RGBA image.
void BoxPass(const uint8_t* src, uint8_t* dst, int w, int h, int r, bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) {
            // Indices past either end repeat the edge pixel, so the window always holds 2r + 1
            // samples and borders don't darken.
            i = std::clamp(i, 0, n - 1);
            int x = horizontal ? i : line, y = horizontal ? line : i;
            return (static_cast<size_t>(y) * w + x) * 4;
        };
        int sum[4] = {0, 0, 0, 0};
        for (int i = -r; i <= r; ++i)
            for (int k = 0; k < 4; ++k) sum[k] += src[at(i) + k];
        int div = 2 * r + 1;
        for (int i = 0; i < n; ++i) {
            size_t o = at(i);
            for (int k = 0; k < 4; ++k) dst[o + k] = static_cast<uint8_t>(sum[k] / div);
            // The sum slides instead of being rebuilt, so the cost per pixel doesn't depend on r.
            // With r = 1 and values 10, 20, 30, 40 it starts at 10+10+20 = 40, writes 13, then
            // adds 30 and drops 10 to write 20. This needs src and dst to be different buffers.
            size_t add = at(i + r + 1), sub = at(i - r);
            for (int k = 0; k < 4; ++k) sum[k] += src[add + k] - src[sub + k];
        }
    }
}

}  // namespace

bool Bounds(const DrawCommand& c, const RenderView& view, int width, int height, PixelRect& out) {
    if (c.vertices.empty()) return false;
    float fx0 = 1e9f, fy0 = 1e9f, fx1 = -1e9f, fy1 = -1e9f;
    for (auto& v : c.vertices) {
        Vec2 p = view.ToPixels(v.position);
        fx0 = std::min(fx0, p.x), fy0 = std::min(fy0, p.y), fx1 = std::max(fx1, p.x), fy1 = std::max(fy1, p.y);
    }
    // Rounding outwards keeps partly covered pixels: 2.3 to 5.1 becomes 2 to 6, end exclusive.
    out.x0 = std::max(0, static_cast<int>(std::floor(fx0)));
    out.y0 = std::max(0, static_cast<int>(std::floor(fy0)));
    out.x1 = std::min(width, static_cast<int>(std::ceil(fx1)));
    out.y1 = std::min(height, static_cast<int>(std::ceil(fy1)));
    return out.width() > 0 && out.height() > 0;
}

void ShrinkAndBlur(const uint8_t* src, int srcWidth, const PixelRect& area, int sw, int sh, float blurRadius,
                   float pixelsPerUnit, std::vector<uint8_t>& small, std::vector<uint8_t>& tmp) {
    small.assign(static_cast<size_t>(sw) * sh * 4, 0);
    tmp.resize(small.size());
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            int sum[4] = {0, 0, 0, 0}, count = 0;
            // Blocks at the area's far edge are cut short, so the divisor is the pixels counted:
            // 10 pixels across 3 cells split 4, 4, 2.
            for (int yy = area.y0 + y * kScale; yy < std::min(area.y1, area.y0 + (y + 1) * kScale); ++yy)
                for (int xx = area.x0 + x * kScale; xx < std::min(area.x1, area.x0 + (x + 1) * kScale); ++xx, ++count)
                    for (int k = 0; k < 4; ++k) sum[k] += src[(static_cast<size_t>(yy) * srcWidth + xx) * 4 + k];
            for (int k = 0; k < 4; ++k)
                small[(static_cast<size_t>(y) * sw + x) * 4 + k] = static_cast<uint8_t>(sum[k] / std::max(1, count));
        }
    // World radius to shrunk pixels, shared over three passes: 0.6 units at 100 pixels per unit is
    // 60 / 4 / 3 = 5.
    int radius = std::max(1, static_cast<int>(std::lround(blurRadius * pixelsPerUnit / kScale / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(small.data(), tmp.data(), sw, sh, radius, true);
        // Each round returns to `small`, so the result ends there.
        BoxPass(tmp.data(), small.data(), sw, sh, radius, false);
    }
}

}  // namespace BlurPasses
