#include "platform/render/SoftwareRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/TextureStore.h"

namespace {

constexpr int kSub = 16;  // sub-pixel steps per pixel

inline uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// a * b / 255, rounded, for bytes.
inline int Mul255(int a, int b) {
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// (s * sa + d * (255 - sa)) / 255 for one channel, rounded.
inline uint8_t Blend(int s, int d, int sa) {
    int t = s * sa + d * (255 - sa) + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// One row's pixels of a triangle: where the texture and colour are, and how they change.
struct Span {
    const uint8_t* tex = nullptr;
    int tw = 0, th = 0, pitch = 0;
    float u = 0, v = 0, dudx = 0, dvdx = 0;
    int r = 255, g = 255, b = 255, a = 255;  // a flat colour
    float col[4] = {}, dc[4] = {};            // a varying one
};

template <bool kTex, bool kFlat, bool kPlain, bool kAdd>
void SpanLoop(Span& s, uint8_t* d, int n) {
    if constexpr (!kTex && kFlat && !kAdd) {
        // One colour over the span (interface panels, fades): the source's share is the same
        // for every pixel.
        if (s.a == 0) return;
        if (s.a == 255) {
            uint8_t c[4] = {static_cast<uint8_t>(s.r), static_cast<uint8_t>(s.g), static_cast<uint8_t>(s.b), 255};
            for (int i = 0; i < n; ++i) std::memcpy(d + i * 4, c, 4);
            return;
        }
        int ia = 255 - s.a, pr = s.r * s.a + 128, pg = s.g * s.a + 128, pb = s.b * s.a + 128;
        for (int i = 0; i < n; ++i, d += 4) {
            int r = pr + d[0] * ia, g = pg + d[1] * ia, b = pb + d[2] * ia;
            d[0] = static_cast<uint8_t>((r + (r >> 8)) >> 8);
            d[1] = static_cast<uint8_t>((g + (g >> 8)) >> 8);
            d[2] = static_cast<uint8_t>((b + (b >> 8)) >> 8);
            d[3] = static_cast<uint8_t>(s.a + Mul255(d[3], ia));
        }
        return;
    }
    float u = s.u, v = s.v;
    float col[4] = {s.col[0], s.col[1], s.col[2], s.col[3]};
    for (int i = 0; i < n; ++i, d += 4) {
        int r = s.r, g = s.g, b = s.b, a = s.a;
        if constexpr (!kFlat) {
            r = Byte(col[0]), g = Byte(col[1]), b = Byte(col[2]), a = Byte(col[3]);
            for (int k = 0; k < 4; ++k) col[k] += s.dc[k];
        }
        if constexpr (kTex) {
            int tx = std::clamp(static_cast<int>(u), 0, s.tw - 1);
            int ty = std::clamp(static_cast<int>(v), 0, s.th - 1);
            u += s.dudx, v += s.dvdx;
            const uint8_t* t = s.tex + static_cast<size_t>(ty) * s.pitch + static_cast<size_t>(tx) * 4;
            if constexpr (kPlain) {
                r = t[0], g = t[1], b = t[2], a = t[3];
            } else {
                r = Mul255(r, t[0]), g = Mul255(g, t[1]), b = Mul255(b, t[2]), a = Mul255(a, t[3]);
            }
        }
        if (a == 0) continue;
        if constexpr (kAdd) {
            d[0] = static_cast<uint8_t>(std::min(255, d[0] + Mul255(r, a)));
            d[1] = static_cast<uint8_t>(std::min(255, d[1] + Mul255(g, a)));
            d[2] = static_cast<uint8_t>(std::min(255, d[2] + Mul255(b, a)));
        } else if (a == 255) {
            d[0] = static_cast<uint8_t>(r), d[1] = static_cast<uint8_t>(g), d[2] = static_cast<uint8_t>(b), d[3] = 255;
        } else {
            d[0] = Blend(r, d[0], a);
            d[1] = Blend(g, d[1], a);
            d[2] = Blend(b, d[2], a);
            d[3] = static_cast<uint8_t>(a + Mul255(d[3], 255 - a));
        }
    }
}

}  // namespace

SoftwareRenderBackend::SoftwareRenderBackend(TextureStore& textures, int width, int height)
    : textures_(textures), w_(std::max(1, width)), h_(std::max(1, height)), px_(static_cast<size_t>(w_) * h_ * 4) {}

void SoftwareRenderBackend::Begin(Color clear) {
    drawCalls = 0;
    uint8_t c[4] = {Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a)};
    // One row by hand, the rest copied (memcpy is far quicker than a per-pixel loop).
    for (int x = 0; x < w_; ++x) std::memcpy(&px_[static_cast<size_t>(x) * 4], c, 4);
    size_t row = static_cast<size_t>(w_) * 4;
    for (int y = 1; y < h_; ++y) std::memcpy(&px_[y * row], px_.data(), row);
}

bool SoftwareRenderBackend::ReadPixels(std::vector<uint8_t>& rgba) {
    rgba = px_;
    return true;
}

void SoftwareRenderBackend::Draw(const std::vector<const DrawCommand*>& commands, const RenderView& view) {
    for (const DrawCommand* cmd : commands) {
        const DrawCommand& c = *cmd;
        if (c.blurRadius > 0) {
            Blur(c, view);
            ++drawCalls;
            continue;
        }
        const uint8_t* tex = nullptr;
        int tw = 0, th = 0, pitch = 0;
        if (c.texture) {
            const TextureInfo* info = textures_.Info(c.texture);
            tex = info ? textures_.Pixels(c.texture, pitch) : nullptr;
            if (!tex) continue;
            tw = info->width, th = info->height;
        }
        Clip clip{0, 0, w_, h_};
        if (c.clip[2] > 0 && c.clip[3] > 0) {
            clip.x0 = std::max(0, static_cast<int>(c.clip[0]));
            clip.y0 = std::max(0, static_cast<int>(c.clip[1]));
            clip.x1 = std::min(w_, static_cast<int>(std::ceil(c.clip[0] + c.clip[2])));
            clip.y1 = std::min(h_, static_cast<int>(std::ceil(c.clip[1] + c.clip[3])));
        }
        auto corner = [&](int i) {
            const Vertex& v = c.vertices[static_cast<size_t>(i)];
            return Corner{view.ToPixels(v.position), v.uv, v.color};
        };
        int n = static_cast<int>(c.vertices.size());
        bool additive = c.blend == BlendMode::Additive;
        if (c.indices.empty()) {
            for (int i = 0; i + 2 < n; i += 3) Triangle(corner(i), corner(i + 1), corner(i + 2), tex, tw, th, pitch, additive, clip);
        } else {
            for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
                int a = c.indices[i], b = c.indices[i + 1], d = c.indices[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                Triangle(corner(a), corner(b), corner(d), tex, tw, th, pitch, additive, clip);
            }
        }
        ++drawCalls;
    }
}

void SoftwareRenderBackend::Triangle(const Corner& a, const Corner& b0, const Corner& c0, const uint8_t* tex, int tw, int th,
                                     int pitch, bool additive, const Clip& clip) {
    // Positions in sub-pixel fixed point, so shared edges are decided exactly.
    auto fx = [](float v) { return static_cast<int64_t>(std::lround(v * kSub)); };
    int64_t ax = fx(a.p.x), ay = fx(a.p.y);
    const Corner* b = &b0;
    const Corner* c = &c0;
    int64_t bx = fx(b->p.x), by = fx(b->p.y), cx = fx(c->p.x), cy = fx(c->p.y);
    int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    if (area < 0) {
        std::swap(b, c);
        std::swap(bx, cx);
        std::swap(by, cy);
        area = -area;
    }
    int x0 = std::max<int>(clip.x0, static_cast<int>(std::floor(std::min({ax, bx, cx}) / double(kSub))));
    int x1 = std::min<int>(clip.x1 - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}) / double(kSub))));
    int y0 = std::max<int>(clip.y0, static_cast<int>(std::floor(std::min({ay, by, cy}) / double(kSub))));
    int y1 = std::min<int>(clip.y1 - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}) / double(kSub))));
    if (x0 > x1 || y0 > y1) return;

    // Edge functions: e(p) = (q.x - p0.x) * (p.y - p0.y) - (q.y - p0.y) * (p.x - p0.x) for the edge
    // p0 -> q; all are >= 0 inside. A pixel centre on an edge belongs to one side only.
    struct Edge {
        int64_t ex, ey, ox, oy;
        int64_t bias;
        int64_t At(int64_t px, int64_t py) const { return ex * (py - oy) - ey * (px - ox); }
    };
    auto edge = [](int64_t px0, int64_t py0, int64_t qx, int64_t qy) {
        Edge e{qx - px0, qy - py0, px0, py0, 0};
        bool owns = e.ey > 0 || (e.ey == 0 && e.ex < 0);
        e.bias = owns ? 0 : -1;  // e + bias >= 0  <=>  e > 0 for edges that do not own their pixels
        return e;
    };
    Edge e0 = edge(bx, by, cx, cy);  // weight of a
    Edge e1 = edge(cx, cy, ax, ay);  // weight of b
    Edge e2 = edge(ax, ay, bx, by);  // weight of c

    // Attributes are linear in x and y: step them along a row instead of weighing each pixel.
    float inv = 1.0f / static_cast<float>(area);
    // Change per pixel along x: d(weight)/dx of a, b, c is -e.ey * kSub / area.
    auto grad = [&](float va, float vb, float vc) {
        return (va * static_cast<float>(-e0.ey) + vb * static_cast<float>(-e1.ey) + vc * static_cast<float>(-e2.ey)) * kSub * inv;
    };
    auto at = [&](float va, float vb, float vc, int64_t w0, int64_t w1) {
        float l0 = static_cast<float>(w0) * inv, l1 = static_cast<float>(w1) * inv;
        return va * l0 + vb * l1 + vc * (1.0f - l0 - l1);
    };
    bool flat = a.c == b->c && a.c == c->c;
    int fr = Byte(a.c.r), fg = Byte(a.c.g), fb = Byte(a.c.b), fa = Byte(a.c.a);
    bool plain = flat && fr == 255 && fg == 255 && fb == 255 && fa == 255;  // texels as they are
    float dudx = 0, dvdx = 0;
    if (tex) {
        dudx = grad(a.uv.x * tw, b->uv.x * tw, c->uv.x * tw);
        dvdx = grad(a.uv.y * th, b->uv.y * th, c->uv.y * th);
    }
    float dc[4] = {};
    if (!flat) {
        dc[0] = grad(a.c.r, b->c.r, c->c.r);
        dc[1] = grad(a.c.g, b->c.g, c->c.g);
        dc[2] = grad(a.c.b, b->c.b, c->c.b);
        dc[3] = grad(a.c.a, b->c.a, c->c.a);
    }
    const int64_t step = kSub;
    Span sp;
    sp.tex = tex, sp.tw = tw, sp.th = th, sp.pitch = pitch;
    sp.dudx = dudx, sp.dvdx = dvdx;
    sp.r = fr, sp.g = fg, sp.b = fb, sp.a = fa;
    for (int k = 0; k < 4; ++k) sp.dc[k] = dc[k];
    // One loop per kind of pixel, so the inner loop carries no tests of what kind it is.
    void (*fill)(Span&, uint8_t*, int) = nullptr;
    if (tex) {
        if (additive) fill = flat ? SpanLoop<true, true, false, true> : SpanLoop<true, false, false, true>;
        else if (plain) fill = SpanLoop<true, true, true, false>;
        else fill = flat ? SpanLoop<true, true, false, false> : SpanLoop<true, false, false, false>;
    } else {
        if (additive) fill = flat ? SpanLoop<false, true, false, true> : SpanLoop<false, false, false, true>;
        else fill = flat ? SpanLoop<false, true, false, false> : SpanLoop<false, false, false, false>;
    }
    for (int y = y0; y <= y1; ++y) {
        int64_t py = int64_t(y) * kSub + kSub / 2;
        int64_t px = int64_t(x0) * kSub + kSub / 2;
        // The span of this row, solved exactly from the integer edge functions: an edge that
        // rises along x sets where the span starts, one that falls where it ends.
        int64_t first = x0, last = x1;
        bool empty = false;
        for (const Edge* e : {&e0, &e1, &e2}) {
            int64_t w = e->At(px, py) + e->bias, d = -e->ey * step;
            if (d > 0) {
                if (w < 0) first = std::max(first, x0 + (-w + d - 1) / d);
            } else if (d < 0) {
                if (w < 0) { empty = true; break; }
                last = std::min(last, x0 + w / -d);
            } else if (w < 0) {
                empty = true;
                break;
            }
        }
        if (empty || first > last) continue;
        int64_t fpx = first * kSub + kSub / 2;
        int64_t w0 = e0.At(fpx, py), w1 = e1.At(fpx, py);
        if (tex) {
            sp.u = at(a.uv.x * tw, b->uv.x * tw, c->uv.x * tw, w0, w1);
            sp.v = at(a.uv.y * th, b->uv.y * th, c->uv.y * th, w0, w1);
        }
        if (!flat) {
            sp.col[0] = at(a.c.r, b->c.r, c->c.r, w0, w1);
            sp.col[1] = at(a.c.g, b->c.g, c->c.g, w0, w1);
            sp.col[2] = at(a.c.b, b->c.b, c->c.b, w0, w1);
            sp.col[3] = at(a.c.a, b->c.a, c->c.a, w0, w1);
        }
        fill(sp, px_.data() + (static_cast<size_t>(y) * w_ + static_cast<size_t>(first)) * 4, static_cast<int>(last - first + 1));
    }
}

namespace {

void BoxPass(const uint8_t* src, uint8_t* dst, int w, int h, int r, bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) {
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
            size_t add = at(i + r + 1), sub = at(i - r);
            for (int k = 0; k < 4; ++k) sum[k] += src[add + k] - src[sub + k];
        }
    }
}

}  // namespace

void SoftwareRenderBackend::Blur(const DrawCommand& c, const RenderView& view) {
    if (c.vertices.empty()) return;
    float fx0 = 1e9f, fy0 = 1e9f, fx1 = -1e9f, fy1 = -1e9f;
    for (auto& v : c.vertices) {
        Vec2 p = view.ToPixels(v.position);
        fx0 = std::min(fx0, p.x), fy0 = std::min(fy0, p.y), fx1 = std::max(fx1, p.x), fy1 = std::max(fy1, p.y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(fx0))), y0 = std::max(0, static_cast<int>(std::floor(fy0)));
    int x1 = std::min(w_, static_cast<int>(std::ceil(fx1))), y1 = std::min(h_, static_cast<int>(std::ceil(fy1)));
    int rw = x1 - x0, rh = y1 - y0;
    if (rw <= 0 || rh <= 0) return;
    // Blur a copy a quarter the size, then stretch it back smoothly.
    const int scale = 4;
    int sw = std::max(1, (rw + scale - 1) / scale), sh = std::max(1, (rh + scale - 1) / scale);
    small_.assign(static_cast<size_t>(sw) * sh * 4, 0);
    tmp_.resize(small_.size());
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            int sum[4] = {0, 0, 0, 0}, count = 0;
            for (int yy = y0 + y * scale; yy < std::min(y1, y0 + (y + 1) * scale); ++yy)
                for (int xx = x0 + x * scale; xx < std::min(x1, x0 + (x + 1) * scale); ++xx, ++count)
                    for (int k = 0; k < 4; ++k) sum[k] += px_[(static_cast<size_t>(yy) * w_ + xx) * 4 + k];
            for (int k = 0; k < 4; ++k) small_[(static_cast<size_t>(y) * sw + x) * 4 + k] = static_cast<uint8_t>(sum[k] / std::max(1, count));
        }
    int radius = std::max(1, static_cast<int>(std::lround(c.blurRadius * view.pixelsPerUnit / scale / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(small_.data(), tmp_.data(), sw, sh, radius, true);
        BoxPass(tmp_.data(), small_.data(), sw, sh, radius, false);
    }
    const Color& tint = c.vertices[0].color;
    int tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b), ta = Byte(tint.a), ia = 255 - ta;
    for (int y = y0; y < y1; ++y) {
        // Bilinear from the small copy, sample centres aligned with the blocks.
        float sy = (static_cast<float>(y - y0) + 0.5f) / scale - 0.5f;
        int iy = std::clamp(static_cast<int>(std::floor(sy)), 0, sh - 1), jy = std::min(sh - 1, iy + 1);
        float fy = std::clamp(sy - static_cast<float>(iy), 0.0f, 1.0f);
        for (int x = x0; x < x1; ++x) {
            float sx = (static_cast<float>(x - x0) + 0.5f) / scale - 0.5f;
            int ix = std::clamp(static_cast<int>(std::floor(sx)), 0, sw - 1), jx = std::min(sw - 1, ix + 1);
            float fxx = std::clamp(sx - static_cast<float>(ix), 0.0f, 1.0f);
            uint8_t* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            for (int k = 0; k < 3; ++k) {
                auto s = [&](int xx, int yy) { return static_cast<float>(small_[(static_cast<size_t>(yy) * sw + xx) * 4 + k]); };
                float top = s(ix, iy) + (s(jx, iy) - s(ix, iy)) * fxx;
                float bottom = s(ix, jy) + (s(jx, jy) - s(ix, jy)) * fxx;
                int v = static_cast<int>(top + (bottom - top) * fy + 0.5f);
                int tinted = Mul255(v, k == 0 ? tr : k == 1 ? tg : tb);
                d[k] = static_cast<uint8_t>(Mul255(tinted, ta) + Mul255(d[k], ia));
            }
        }
    }
}
