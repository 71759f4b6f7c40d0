#include "platform/render/SoftwareRenderBackend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/BlurPasses.h"
#include "platform/render/TextureStore.h"

namespace {

constexpr int kSub = 16;  // sub-pixel steps per pixel
constexpr double kOne = 4294967296.0;  // texel coordinates carry 32 fraction bits
// A pixel centre meant to sit exactly on a texel's edge (a slice or tile seam) reads that
// texel, not one short of it: rounding on the way must not decide. Far below what shows.
constexpr int64_t kNudge = int64_t(1) << 16;
constexpr double kColourOne = 255.0 * 4294967296.0;  // varying colours: 0..255 with 32 fraction bits

// Room for n in v, in powers of two: a list that grows now and then settles after a few times.
template <class T>
void Room(std::vector<T>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::bit_ceil(n));
}

inline uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// a * b / 255, rounded, for bytes.
inline int Mul255(int a, int b) {
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The alpha byte of an RGBA pixel read as one 32-bit word, whatever the byte order.
constexpr uint32_t kAlphaBits = std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;

// Straight-alpha blend of a whole pixel, two channels at a time in 16-bit lanes: each channel
// becomes (s * a + d * (255 - a)) / 255, rounded exactly. With 255 in the source's alpha byte
// the alpha comes out as a + d.a * (255 - a) / 255, rounded: the picture's coverage.
inline uint32_t BlendWord(uint32_t s, uint32_t d, uint32_t a) {
    constexpr uint32_t m = 0x00FF00FFu, half = 0x00800080u;
    uint32_t ia = 255 - a;
    uint32_t lo = (s & m) * a + (d & m) * ia + half;
    uint32_t hi = ((s >> 8) & m) * a + ((d >> 8) & m) * ia + half;
    lo = ((lo + ((lo >> 8) & m)) >> 8) & m;
    hi = ((hi + ((hi >> 8) & m)) >> 8) & m;
    return lo | (hi << 8);
}

// One texel over one pixel: opaque ones are copied, clear ones leave it, the rest blend.
inline void PutTexel(uint8_t* d, const uint8_t* t) {
    uint32_t tv, ta = t[3];
    std::memcpy(&tv, t, 4);
    if (ta == 255) {
        std::memcpy(d, &tv, 4);
    } else if (ta != 0) {
        uint32_t dv;
        std::memcpy(&dv, d, 4);
        dv = BlendWord(tv | kAlphaBits, dv, ta);
        std::memcpy(d, &dv, 4);
    }
}

inline int ColourByte(int64_t c) { return static_cast<int>(std::clamp<int64_t>((c + (int64_t(1) << 31)) >> 32, 0, 255)); }
inline int Texel(int64_t t, int last) { return static_cast<int>(std::clamp<int64_t>(t >> 32, 0, last)); }

// How a span finds its texels: none, all on one texture row (sprites that are not turned), or
// stepping in both directions.
enum class TexMode { None, Row, Full };
// How the vertex colour takes part: not at all (texels as they are), one colour, or varying.
enum class Tint { Plain, Flat, Varying };

// One row's pixels of a shape: where the texture and colour are, and how they change.
struct Span {
    const uint8_t* tex = nullptr;
    int tw = 0, th = 0, pitch = 0;
    int64_t u = 0, v = 0, du = 0, dv = 0;  // texels, 32 fraction bits
    int r = 255, g = 255, b = 255, a = 255;  // a flat colour
    int64_t col[4] = {}, dc[4] = {};        // a varying one
};

using SpanFill = void (*)(const Span&, uint8_t*, int);

// The untextured flat colour over a span (interface panels, fades): the source's share is the
// same for every pixel.
void FlatColourSpan(const Span& s, uint8_t* __restrict d, int n) {
    if (s.a == 0) return;
    if (s.a == 255) {
        uint8_t c[4] = {static_cast<uint8_t>(s.r), static_cast<uint8_t>(s.g), static_cast<uint8_t>(s.b), 255};
        for (int i = 0; i < n; ++i) std::memcpy(d + i * 4, c, 4);
        return;
    }
    int sa = s.a, ia = 255 - sa, pr = s.r * sa + 128, pg = s.g * sa + 128, pb = s.b * sa + 128;
    for (int i = 0; i < n; ++i, d += 4) {
        int r = pr + d[0] * ia, g = pg + d[1] * ia, b = pb + d[2] * ia;
        d[0] = static_cast<uint8_t>((r + (r >> 8)) >> 8);
        d[1] = static_cast<uint8_t>((g + (g >> 8)) >> 8);
        d[2] = static_cast<uint8_t>((b + (b >> 8)) >> 8);
        d[3] = static_cast<uint8_t>(sa + Mul255(d[3], ia));
    }
}

#if defined(__GNUC__)
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint16_t Lanes8 __attribute__((vector_size(16)));
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Lanes16 __attribute__((vector_size(32)));
inline void BlendTwo(uint8_t* d, const uint8_t* s0, const uint8_t* s1);

// BlendWord for four pixels whose texels lie side by side in `s` (16 bytes): the same sums in
// 16-bit lanes, red and blue in one half of the lanes, green and alpha in the other.
inline void BlendFour(uint8_t* d, const uint8_t* s) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    typedef uint32_t Words4 __attribute__((vector_size(16)));
    typedef uint16_t Halves8 __attribute__((vector_size(16)));
    Words4 sw, dw;
    std::memcpy(&sw, s, 16);
    std::memcpy(&dw, d, 16);
    Words4 a32 = sw >> 24;
    Halves8 a = reinterpret_cast<Halves8>(a32 | (a32 << 16)), ia = 255 - a;
    Halves8 sv = reinterpret_cast<Halves8>(sw | 0xFF000000u), dv = reinterpret_cast<Halves8>(dw);
    Halves8 lo = (sv & 0xFF) * a + (dv & 0xFF) * ia + 128;
    Halves8 hi = (sv >> 8) * a + (dv >> 8) * ia + 128;
    lo = (lo + (lo >> 8)) >> 8;
    hi = (hi + (hi >> 8)) >> 8;
    Halves8 out = lo | (hi << 8);
    std::memcpy(d, &out, 16);
#else
    BlendTwo(d, s, s + 4);
    BlendTwo(d + 8, s + 8, s + 12);
#endif
}

// BlendWord for two pixels at once, a channel a lane. Exact for every alpha: 255 gives the
// texel, 0 leaves the picture as it was.
inline void BlendTwo(uint8_t* d, const uint8_t* s0, const uint8_t* s1) {
    uint8_t src[8];
    std::memcpy(src, s0, 4);
    std::memcpy(src + 4, s1, 4);
    uint16_t a0 = src[3], a1 = src[7];
    src[3] = src[7] = 255;
    Bytes8 sb, db;
    std::memcpy(&sb, src, 8);
    std::memcpy(&db, d, 8);
    Lanes8 s = __builtin_convertvector(sb, Lanes8), t = __builtin_convertvector(db, Lanes8);
    Lanes8 a = {a0, a0, a0, a0, a1, a1, a1, a1};
    Lanes8 v = s * a + t * (255 - a) + 128;
    v = (v + (v >> 8)) >> 8;
    Bytes8 out = __builtin_convertvector(v, Bytes8);
    std::memcpy(d, &out, 8);
}
#else
inline void BlendTwo(uint8_t* d, const uint8_t* s0, const uint8_t* s1) {
    for (const uint8_t* s : {s0, s1}) {
        uint32_t sv, dv;
        std::memcpy(&sv, s, 4);
        std::memcpy(&dv, d, 4);
        dv = BlendWord(sv | kAlphaBits, dv, s[3]);
        std::memcpy(d, &dv, 4);
        d += 4;
    }
}
inline void BlendFour(uint8_t* d, const uint8_t* s) {
    BlendTwo(d, s, s + 4);
    BlendTwo(d + 8, s + 8, s + 12);
}
#endif

// Texels side by side over as many pixels: copied, skipped or blended four at a time.
void TexelRun(const uint8_t* __restrict s, uint8_t* __restrict d, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4, d += 16, s += 16) {
        uint32_t w[4];
        std::memcpy(w, s, 16);
        if ((w[0] & w[1] & w[2] & w[3] & kAlphaBits) == kAlphaBits) std::memcpy(d, s, 16);
        else if (((w[0] | w[1] | w[2] | w[3]) & kAlphaBits) != 0) BlendFour(d, s);
    }
    for (; i < n; ++i, d += 4, s += 4) PutTexel(d, s);
}

// The commonest span of all: texels as they are, all from one row of the texture and inside
// it (a sprite that is not turned), blended in straight alpha. Four pixels at a time: copied
// when all four texels are opaque, skipped when all are clear, else blended.
void PlainRowSpan(const uint8_t* __restrict row, int64_t u, int64_t du, uint8_t* __restrict d, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4, d += 16) {
        const uint8_t* t0 = row + static_cast<size_t>(u >> 32) * 4;
        const uint8_t* t1 = row + static_cast<size_t>((u + du) >> 32) * 4;
        const uint8_t* t2 = row + static_cast<size_t>((u + 2 * du) >> 32) * 4;
        const uint8_t* t3 = row + static_cast<size_t>((u + 3 * du) >> 32) * 4;
        u += 4 * du;
        uint32_t w0, w1, w2, w3;
        std::memcpy(&w0, t0, 4);
        std::memcpy(&w1, t1, 4);
        std::memcpy(&w2, t2, 4);
        std::memcpy(&w3, t3, 4);
        if ((w0 & w1 & w2 & w3 & kAlphaBits) == kAlphaBits) {
            std::memcpy(d, &w0, 4);
            std::memcpy(d + 4, &w1, 4);
            std::memcpy(d + 8, &w2, 4);
            std::memcpy(d + 12, &w3, 4);
        } else if (((w0 | w1 | w2 | w3) & kAlphaBits) != 0) {
            uint32_t four[4] = {w0, w1, w2, w3};
            BlendFour(d, reinterpret_cast<const uint8_t*>(four));
        }
    }
    for (; i < n; ++i, d += 4, u += du) {
        PutTexel(d, row + static_cast<size_t>(u >> 32) * 4);
    }
}

// One source pixel (255 in its alpha byte) at alpha `a` over n pixels of `from`, into `d`
// (the same pixels, or another picture's).
inline void BlendRun(const uint8_t* from, uint8_t* d, int n, uint32_t src, uint32_t a) {
    int i = 0;
#if defined(__GNUC__)
    uint8_t two[8];
    std::memcpy(two, &src, 4);
    std::memcpy(two + 4, &src, 4);
    Bytes8 sb;
    std::memcpy(&sb, two, 8);
    const Lanes8 share = __builtin_convertvector(sb, Lanes8) * static_cast<uint16_t>(a) + 128;
    const uint16_t ia = static_cast<uint16_t>(255 - a);
    Lanes16 share4;
    std::memcpy(&share4, &share, 16);
    std::memcpy(reinterpret_cast<uint8_t*>(&share4) + 16, &share, 16);
    for (; i + 4 <= n; i += 4, d += 16, from += 16) {
        Bytes16 db;
        std::memcpy(&db, from, 16);
        Lanes16 v = share4 + __builtin_convertvector(db, Lanes16) * ia;
        v = (v + (v >> 8)) >> 8;
        Bytes16 out = __builtin_convertvector(v, Bytes16);
        std::memcpy(d, &out, 16);
    }
    for (; i + 2 <= n; i += 2, d += 8, from += 8) {
        Bytes8 db;
        std::memcpy(&db, from, 8);
        Lanes8 v = share + __builtin_convertvector(db, Lanes8) * ia;
        v = (v + (v >> 8)) >> 8;
        Bytes8 out = __builtin_convertvector(v, Bytes8);
        std::memcpy(d, &out, 8);
    }
#endif
    for (; i < n; ++i, d += 4, from += 4) {
        uint32_t dv;
        std::memcpy(&dv, from, 4);
        dv = BlendWord(src, dv, a);
        std::memcpy(d, &dv, 4);
    }
}

// A texture stretched several times its size along the row (an interface backdrop from a
// small white square): whole runs of pixels read one texel, so each run is one colour, tinted
// once. Every texel must lie inside the row.
void RunRowSpan(const uint8_t* __restrict row, int64_t u, int64_t du, uint8_t* __restrict d, int n, const int tint[4]) {
    int i = 0;
    while (i < n) {
        int64_t k = u >> 32;
        int64_t left = n - i, run = left;
        if (du > 0) run = std::min(left, (((k + 1) << 32) - u + du - 1) / du);
        else if (du < 0) run = std::min(left, (u - (k << 32)) / -du + 1);
        const uint8_t* t = row + static_cast<size_t>(k) * 4;
        uint8_t p[4] = {static_cast<uint8_t>(Mul255(tint[0], t[0])), static_cast<uint8_t>(Mul255(tint[1], t[1])),
                        static_cast<uint8_t>(Mul255(tint[2], t[2])), 255};
        uint32_t src, a = static_cast<uint32_t>(Mul255(tint[3], t[3]));
        std::memcpy(&src, p, 4);
        int m = static_cast<int>(run);
        if (a == 255) {
            for (int j = 0; j < m; ++j) std::memcpy(d + j * 4, &src, 4);
        } else if (a != 0) {
            BlendRun(d, d, m, src, a);
        }
        d += run * 4;
        u += du * run;
        i += m;
    }
}

// One tint over texels from one row of the texture, all inside it: two pixels at a time.
// A stretched texture gives the same texel many times running, so the tinted one is kept.
void TintRowSpan(const uint8_t* __restrict row, int64_t u, int64_t du, uint8_t* __restrict d, int n, const int tint[4]) {
    uint32_t memoIn = 0;
    uint8_t memo[4] = {0, 0, 0, 0};  // texel 0, clear black, tints to clear
    auto tinted = [&](const uint8_t* t, uint8_t* out) {
        uint32_t tv;
        std::memcpy(&tv, t, 4);
        if (tv != memoIn) {
            memoIn = tv;
            for (int k = 0; k < 4; ++k) memo[k] = static_cast<uint8_t>(Mul255(tint[k], t[k]));
        }
        std::memcpy(out, memo, 4);
    };
    int i = 0;
    for (; i + 2 <= n; i += 2, d += 8) {
        uint8_t s0[4], s1[4];
        tinted(row + static_cast<size_t>(u >> 32) * 4, s0);
        tinted(row + static_cast<size_t>((u + du) >> 32) * 4, s1);
        u += 2 * du;
        if ((s0[3] | s1[3]) != 0) BlendTwo(d, s0, s1);
    }
    if (i < n) {
        uint8_t s0[4];
        tinted(row + static_cast<size_t>(u >> 32) * 4, s0);
        if (s0[3] != 0) {
            uint32_t a = s0[3], sv, dv;
            s0[3] = 255;
            std::memcpy(&sv, s0, 4);
            std::memcpy(&dv, d, 4);
            dv = BlendWord(sv, dv, a);
            std::memcpy(d, &dv, 4);
        }
    }
}

// Everything read once into locals: the picture is written through a byte pointer, which
// could otherwise alias the span and force a reload every pixel.
template <TexMode kTex, Tint kTint, bool kAdd>
void SpanLoop(const Span& s, uint8_t* __restrict d, int n) {
    const uint8_t* __restrict tex = s.tex;
    const int twLast = s.tw - 1, thLast = s.th - 1;
    const size_t pitch = static_cast<size_t>(s.pitch);
    int64_t u = s.u, v = s.v;
    const int64_t du = s.du, dv = s.dv;
    const uint8_t* __restrict row = nullptr;
    if constexpr (kTex == TexMode::Row) {
        row = tex + static_cast<size_t>(Texel(v, thLast)) * pitch;
        if constexpr (kTint != Tint::Varying && !kAdd) {
            int64_t end = u + du * (n - 1);
            if (n > 0 && std::min(u, end) >= 0 && (std::max(u, end) >> 32) <= twLast) {
                // 255 tints a byte to itself exactly, so plain texels can take the run way too,
                // when runs are long enough to pay for finding where they end.
                const int64_t longRuns = kTint == Tint::Plain ? int64_t(1) << 29 : int64_t(1) << 30;
                if (du <= longRuns && du >= -longRuns) {
                    const int tint[4] = {s.r, s.g, s.b, s.a};
                    return RunRowSpan(row, u, du, d, n, tint);
                }
                if constexpr (kTint == Tint::Plain) {
                    return PlainRowSpan(row, u, du, d, n);
                } else {
                    const int tint[4] = {s.r, s.g, s.b, s.a};
                    return TintRowSpan(row, u, du, d, n, tint);
                }
            }
        }
    }
    const int fr = s.r, fg = s.g, fb = s.b, fa = s.a;
    int64_t c0 = s.col[0], c1 = s.col[1], c2 = s.col[2], c3 = s.col[3];
    const int64_t d0 = s.dc[0], d1 = s.dc[1], d2 = s.dc[2], d3 = s.dc[3];
    // Texel 0 (clear black) tints to clear: a valid starting memo.
    uint32_t memoIn = 0, memoOut = 0, memoA = 0;
    for (int i = 0; i < n; ++i, d += 4) {
        int r = fr, g = fg, b = fb, a = fa;
        if constexpr (kTint == Tint::Varying) {
            r = ColourByte(c0), g = ColourByte(c1), b = ColourByte(c2), a = ColourByte(c3);
            c0 += d0, c1 += d1, c2 += d2, c3 += d3;
        }
        if constexpr (kTex != TexMode::None) {
            const uint8_t* t;
            if constexpr (kTex == TexMode::Row) {
                t = row + static_cast<size_t>(Texel(u, twLast)) * 4;
            } else {
                t = tex + static_cast<size_t>(Texel(v, thLast)) * pitch + static_cast<size_t>(Texel(u, twLast)) * 4;
                v += dv;
            }
            u += du;
            if constexpr (kTint == Tint::Plain) {
                if constexpr (!kAdd) {
                    // Most texels of most sprites: opaque (copied) or clear (skipped).
                    PutTexel(d, t);
                    continue;
                }
                r = t[0], g = t[1], b = t[2], a = t[3];
            } else if constexpr (kTint == Tint::Flat && !kAdd) {
                // One tint (a dimmed backdrop, a coloured sprite): a stretched texture gives
                // the same texel many times running, so the tinted one is kept.
                uint32_t tv;
                std::memcpy(&tv, t, 4);
                if (tv != memoIn) {
                    memoIn = tv;
                    uint8_t p[4] = {static_cast<uint8_t>(Mul255(fr, t[0])), static_cast<uint8_t>(Mul255(fg, t[1])),
                                    static_cast<uint8_t>(Mul255(fb, t[2])), 255};
                    std::memcpy(&memoOut, p, 4);
                    memoA = static_cast<uint32_t>(Mul255(fa, t[3]));
                }
                if (memoA == 255) {
                    std::memcpy(d, &memoOut, 4);
                } else if (memoA != 0) {
                    uint32_t dv;
                    std::memcpy(&dv, d, 4);
                    dv = BlendWord(memoOut, dv, memoA);
                    std::memcpy(d, &dv, 4);
                }
                continue;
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
            uint8_t p[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
            uint32_t sv, dv;
            std::memcpy(&sv, p, 4);
            std::memcpy(&dv, d, 4);
            dv = BlendWord(sv, dv, static_cast<uint32_t>(a));
            std::memcpy(d, &dv, 4);
        }
    }
}

template <TexMode kTex, bool kAdd>
SpanFill Pick(Tint tint) {
    switch (tint) {
        case Tint::Plain: return SpanLoop<kTex, Tint::Plain, kAdd>;
        case Tint::Flat: return SpanLoop<kTex, Tint::Flat, kAdd>;
        default: return SpanLoop<kTex, Tint::Varying, kAdd>;
    }
}

template <TexMode kTex>
SpanFill Pick(Tint tint, bool additive) {
    return additive ? Pick<kTex, true>(tint) : Pick<kTex, false>(tint);
}

// An edge p0 -> q of a shape turning positively: e(p) = (q.x - p0.x) * (p.y - p0.y) -
// (q.y - p0.y) * (p.x - p0.x) is >= 0 inside. A pixel centre on an edge belongs to one side
// only: the edge owns it when it runs down the screen, or leftwards along a row.
struct Edge {
    int64_t ex, ey, ox, oy;
    int64_t bias;
    int64_t At(int64_t px, int64_t py) const { return ex * (py - oy) - ey * (px - ox); }
    static Edge From(int64_t px0, int64_t py0, int64_t qx, int64_t qy) {
        Edge e{qx - px0, qy - py0, px0, py0, 0};
        bool owns = e.ey > 0 || (e.ey == 0 && e.ex < 0);
        e.bias = owns ? 0 : -1;  // e + bias >= 0  <=>  e > 0 for edges that do not own their pixels
        return e;
    }
};

// A value that is linear over the shape (a texture coordinate, a colour channel), in sub-pixel
// units: value(p) = at + dx * (p.x - x0) + dy * (p.y - y0).
struct Plane {
    double at = 0, dx = 0, dy = 0;
    int64_t x0 = 0, y0 = 0;
    double At(int64_t px, int64_t py) const { return at + dx * static_cast<double>(px - x0) + dy * static_cast<double>(py - y0); }
};

// Where row y's span of a convex shape starts and ends (pixels [first, last] within [x0, x1]),
// solved exactly from the integer edge functions: an edge that rises along x sets where the
// span starts, one that falls where it ends. False when the row has none.
inline bool RowSpan(const Edge* edges, int count, int x0, int x1, int y, int64_t& first, int64_t& last) {
    const int64_t py = int64_t(y) * kSub + kSub / 2, px = int64_t(x0) * kSub + kSub / 2;
    first = x0, last = x1;
    for (int i = 0; i < count; ++i) {
        const Edge& e = edges[i];
        int64_t w = e.At(px, py) + e.bias, d = -e.ey * kSub;
        if (d > 0) {
            if (w < 0) first = std::max(first, x0 + (-w + d - 1) / d);
        } else if (d < 0) {
            if (w < 0) return false;
            last = std::min(last, x0 + w / -d);
        } else if (w < 0) {
            return false;
        }
    }
    return first <= last;
}

// Brings bytes [from, to) of a row towards the cache, a line at a time.
inline void Prefetch(const uint8_t* row, int from, int to) {
#if defined(__GNUC__)
    for (int i = from & ~63; i < to; i += 64) __builtin_prefetch(row + i);
#endif
}

// Far past any picture, so that stepping a whole row from there cannot overflow.
inline int64_t Fixed(double v, double one) { return static_cast<int64_t>(std::floor(std::clamp(v * one, -0x1p60, 0x1p60))); }
inline int64_t FixedStep(double v, double one) { return std::llround(std::clamp(v * one, -0x1p48, 0x1p48)); }

// The texture's v at the start of a span that starts at pixel centre (fpx, py).
inline int64_t SpanV(const Plane& pv, int64_t fpx, int64_t py) { return Fixed(pv.At(fpx, py), kOne) + kNudge; }

}  // namespace

SoftwareRenderBackend::SoftwareRenderBackend(TextureStore& textures, int width, int height)
    : textures_(textures), w_(std::max(1, width)), h_(std::max(1, height)), px_(static_cast<size_t>(w_) * h_ * 4) {
    // Never more than one past the most, while they are joined.
    dirty_.reserve(kMaxDirty + 1);
    layerDirty_.reserve(kMaxDirty + 1);
    veilDirty_.reserve(kMaxDirty + 1);
}

void SoftwareRenderBackend::Begin(Color clear) {
    drawCalls = 0;
    // The clear waits for the first commands: pixels an opaque quad covers are not cleared.
    uint8_t c[4] = {Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a)};
    std::memcpy(clearBytes_, c, 4);
    clearRow_.resize(static_cast<size_t>(w_) * 4);
    for (int x = 0; x < w_; ++x) std::memcpy(&clearRow_[static_cast<size_t>(x) * 4], c, 4);
    clearPending_ = true;
    passCount_ = 0;
}

void SoftwareRenderBackend::Draw(const std::vector<const DrawCommand*>& commands, const RenderView& view) {
    // Drawn at the end of the frame, when every pass is known: what changed since the last
    // frame decides which pixels are drawn again.
    if (passCount_ == passes_.size()) passes_.emplace_back();
    Pass& p = passes_[passCount_++];
    Room(p.commands, commands.size());
    p.commands = commands;
    p.view = view;
}

void SoftwareRenderBackend::End() {
    Flush();
    Clear();
}

namespace {

// Every row of a picture from `from` (a whole picture, or one row for every row), leaving out
// `keep`'s pixels (may be null).
template <class Keep>
void CopyRows(uint8_t* px, const uint8_t* from, size_t fromPitch, int w, int h, const Keep* keep) {
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        uint8_t* d = px + y * row;
        const uint8_t* s = from + y * fromPitch;
        if (keep && y >= keep->y0 && y <= keep->y1) {
            std::memcpy(d, s, static_cast<size_t>(keep->x0) * 4);
            size_t after = static_cast<size_t>(keep->x1 + 1) * 4;
            std::memcpy(d + after, s + after, row - after);
        } else {
            std::memcpy(d, s, row);
        }
    }
}

}  // namespace

void SoftwareRenderBackend::Clear() {
    if (!clearPending_) return;
    clearPending_ = false;
    CopyRows<Cover>(px_.data(), clearRow_.data(), 0, w_, h_, nullptr);
}

bool SoftwareRenderBackend::Seen::Same(const DrawCommand& c, uint32_t v) const {
    return texture == c.texture && version == v && blend == c.blend && blurRadius == c.blurRadius &&
           std::memcmp(clip, c.clip, sizeof clip) == 0 && vertices.size() == c.vertices.size() && indices == c.indices &&
           (vertices.empty() || std::memcmp(vertices.data(), c.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
}

void SoftwareRenderBackend::Seen::Take(const DrawCommand& c, uint32_t v, const RenderView& view, int w, int h) {
    texture = c.texture, version = v, blend = c.blend, blurRadius = c.blurRadius;
    // The pixels it can touch, with one to spare each side.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vertex& vx : c.vertices) {
        Vec2 p = view.ToPixels(vx.position);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    auto pixel = [](float f, int lo, int hi) {
        return std::isfinite(f) ? static_cast<int>(std::clamp(f, float(lo), float(hi))) : (f > 0 ? hi : lo);
    };
    int cx0 = 0, cy0 = 0, cx1 = w - 1, cy1 = h - 1;
    if (c.clip[2] > 0 && c.clip[3] > 0) {
        cx0 = std::max(cx0, pixel(std::floor(c.clip[0]), 0, w)), cy0 = std::max(cy0, pixel(std::floor(c.clip[1]), 0, h));
        cx1 = std::min(cx1, pixel(std::ceil(c.clip[0] + c.clip[2]), -1, w)), cy1 = std::min(cy1, pixel(std::ceil(c.clip[1] + c.clip[3]), -1, h));
    }
    if (!(x0 <= x1 && y0 <= y1) || !std::isfinite(x0 + x1 + y0 + y1))
        x0 = 0, y0 = 0, x1 = static_cast<float>(w), y1 = static_cast<float>(h);  // no corners, or not finite ones
    bounds.x0 = std::max(cx0, pixel(std::floor(x0) - 1, -1, w)), bounds.x1 = std::min(cx1, pixel(std::ceil(x1) + 1, -1, w));
    bounds.y0 = std::max(cy0, pixel(std::floor(y0) - 1, -1, h)), bounds.y1 = std::min(cy1, pixel(std::ceil(y1) + 1, -1, h));
    std::memcpy(clip, c.clip, sizeof clip);
    Room(vertices, c.vertices.size());
    Room(indices, c.indices.size());
    vertices = c.vertices;
    indices = c.indices;
    frames = 0;
    unkept = false;
    Forget();
}

void SoftwareRenderBackend::MakeRoom(size_t bytes) {
    if (keptEnd_ + bytes <= kept_.size()) return;
    // Packed: the kept commands' texels and segments moved down, in the order they lie.
    keptOrder_.clear();
    for (size_t p = 0; p < seen_.size(); ++p)
        for (Seen& rec : seen_[p])
            if (rec.resolved) keptOrder_.push_back(&rec);
    std::sort(keptOrder_.begin(), keptOrder_.end(), [](const Seen* a, const Seen* b) { return a->texelsAt < b->texelsAt; });
    size_t end = 0, segments = 0;
    for (Seen* rec : keptOrder_) {
        // Empty lists may have no storage at all: nothing to move then.
        if (rec->texelsSize > 0) std::memmove(kept_.data() + end, kept_.data() + rec->texelsAt, rec->texelsSize);
        if (rec->segmentsCount > 0)
            std::memmove(keptSegments_.data() + segments, keptSegments_.data() + rec->segmentsAt, rec->segmentsCount * sizeof(Seen::Segment));
        rec->texelsAt = end, rec->segmentsAt = segments;
        end += rec->texelsSize, segments += rec->segmentsCount;
    }
    keptEnd_ = end;
    keptSegments_.resize(segments);
    if (keptEnd_ + bytes > kept_.size()) kept_.resize(keptEnd_ + bytes);
}

void SoftwareRenderBackend::AddDirty(std::vector<Cover>& dirty, Cover r) {
    if (r.x0 > r.x1 || r.y0 > r.y1) return;
    auto meet = [](const Cover& a, const Cover& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; };
    auto join = [](const Cover& a, const Cover& b) {
        return Cover{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    // Kept apart from one another, so that no pixel is drawn twice.
    for (size_t i = 0; i < dirty.size();) {
        if (meet(dirty[i], r)) {
            r = join(dirty[i], r);
            dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    dirty.push_back(r);
    if (dirty.size() <= kMaxDirty) return;
    // Too many: the two that grow least when joined become one.
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < dirty.size(); ++i)
        for (size_t j = i + 1; j < dirty.size(); ++j) {
            int64_t grow = Area(join(dirty[i], dirty[j])) - Area(dirty[i]) - Area(dirty[j]);
            if (grow < best) best = grow, bi = i, bj = j;
        }
    Cover joined = join(dirty[bi], dirty[bj]);
    dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(bj));
    dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(bi));
    AddDirty(dirty, joined);
}

int64_t SoftwareRenderBackend::Area(const std::vector<Cover>& rects) {
    int64_t area = 0;
    for (const Cover& r : rects) area += Area(r);
    return area;
}

size_t SoftwareRenderBackend::Remember() {
    // Commands the same for this many frames running, with all before them, join the layer:
    // a ball that has come to rest a moment ago may yet be knocked.
    constexpr int kSettled = 30;
    // Each pass is matched command by command with the last frame's, in its own view.
    bool samePasses = passCount_ == seenPasses_ && std::memcmp(clearBytes_, seenClear_, 4) == 0;
    seenPasses_ = passCount_;
    std::memcpy(seenClear_, clearBytes_, 4);
    // Only the pixels of what changed are drawn again, over the last frame's picture, when
    // the passes are as they were (a blur reads more than it draws: then all is drawn).
    dirty_.clear();
    layerDirty_.clear();
    bool dirty = samePasses && drewFrame_ && !blurSeen_;
    // The layer holds the first commands of the first pass, drawn over the clear colour: it
    // stays while they are all there, in the same view, with no blur among them.
    bool layerKept = layerCount_ > 0 && samePasses;
    if (seen_.size() < passCount_) seen_.resize(passCount_);
    if (seenViews_.size() < passCount_) seenViews_.resize(passCount_);
    if (seenCounts_.size() < passCount_) seenCounts_.resize(passCount_, 0);
    auto versionOf = [&](const DrawCommand& c) {
        const TextureInfo* info = c.texture ? textures_.Info(c.texture) : nullptr;
        return info ? info->version : 0u;
    };
    bool blur = false;
    size_t settled = 0, firstBlur = SIZE_MAX, veil = 0;
    resolvedBytes_ = 0;
    for (size_t p = 0; p < passCount_; ++p) {
        const RenderView &view = passes_[p].view, &was = seenViews_[p];
        bool sameView = samePasses && view.center.x == was.center.x && view.center.y == was.center.y &&
                        view.pixelsPerUnit == was.pixelsPerUnit && view.screen.x == was.screen.x && view.screen.y == was.screen.y;
        if (!sameView && dirty) AddDirty(dirty_, {0, 0, w_ - 1, h_ - 1});
        seenViews_[p] = view;
        std::vector<Seen>& seen = seen_[p];
        const auto& commands = passes_[p].commands;
        size_t n = commands.size(), before = seenCounts_[p];
        if (p == 0 && (!sameView || n < layerCount_)) layerKept = false;
        if (seen.size() < n) seen.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const DrawCommand& c = *commands[i];
            uint32_t v = versionOf(c);
            blur = blur || c.blurRadius > 0;
            bool inLayer = p == 0 && i < layerCount_;
            if (sameView && i < before && seen[i].Same(c, v)) {
                ++seen[i].frames;
            } else {
                if (dirty && i < before) AddDirty(dirty_, seen[i].bounds);
                if (inLayer && i < before) AddDirty(layerDirty_, seen[i].bounds);
                seen[i].Take(c, v, view, w_, h_);
                if (dirty) AddDirty(dirty_, seen[i].bounds);
                if (inLayer) AddDirty(layerDirty_, seen[i].bounds);
            }
            if (p == 0) {
                if (settled == i && seen[i].frames >= kSettled) ++settled;
                if (c.blurRadius > 0) firstBlur = std::min(firstBlur, i);
                // Something over the whole screen (a backdrop that fades in): the layer goes
                // up to it, so that what is below it is not drawn again each frame.
                const Cover& k = seen[i].bounds;
                if (k.x0 <= 0 && k.y0 <= 0 && k.x1 >= w_ - 1 && k.y1 >= h_ - 1) veil = i;
            }
            resolvedBytes_ += seen[i].texelsSize;
        }
        for (size_t i = n; i < before && dirty; ++i) AddDirty(dirty_, seen[i].bounds);  // gone since
        for (size_t i = n; i < seen.size(); ++i) seen[i].Forget();
        seenCounts_[p] = n;
    }
    blurSeen_ = blur;
    // Up to a backdrop only while what changes below it is small: below one over a screen
    // full of sparkles, drawing it again in the layer each frame would cost more than it saves.
    // (A backdrop that has moved up or down the list shows everything below it as changed.)
    bool veilMoved = veil != veilSeen_;
    veilSeen_ = veil;
    if (veil > settled && passCount_ > 0 && !veilMoved) {
        veilDirty_.clear();
        for (size_t i = 0; i < veil; ++i)
            if (seen_[0][i].frames == 0) AddDirty(veilDirty_, seen_[0][i].bounds);
        if (Area(veilDirty_) * 4 >= int64_t(w_) * h_) veil = 0;
    }
    size_t keepAt = std::min(std::max(settled, veil), firstBlur);
    if (firstBlur < layerCount_) layerKept = false;
    // Much changed in it, or changes in it once the backdrop it reached up to has gone (what
    // is left of it would be drawn again in it for nothing): taken again.
    if (layerKept && !layerDirty_.empty() && (Area(layerDirty_) * 2 >= int64_t(w_) * h_ || (layerToBackdrop_ && veil != layerCount_)))
        layerKept = false;
    if (!layerKept) layerCount_ = 0, layerDirty_.clear(), layerToBackdrop_ = false;
    if (keepAt > layerCount_) layerToBackdrop_ = keepAt == veil && veil > settled;
    // What is in the layer is drawn again only where it changes: its texels are not worth keeping.
    if (passCount_ > 0)
        for (size_t i = 0, end = std::max(keepAt, layerCount_); i < end; ++i) {
            resolvedBytes_ -= seen_[0][i].texelsSize;
            seen_[0][i].Forget();
        }
    // Much changed is drawn whole.
    redrawOnly_ = dirty && !blur && Area(dirty_) * 2 < int64_t(w_) * h_;
    if (!redrawOnly_) dirty_.clear();
    return keepAt > layerCount_ ? keepAt : 0;
}

void SoftwareRenderBackend::IntoLayer(size_t from, size_t to, std::vector<Cover>* only) {
    // Drawn with the layer as the picture, the frame's changed pixels put aside meanwhile.
    layer_.resize(px_.size());
    std::swap(px_, layer_);
    intoLayer_ = true;
    bool redrawOnly = redrawOnly_;
    redrawOnly_ = only != nullptr;
    if (only) {
        std::swap(dirty_, *only);
        ClearRects(dirty_);
    }
    DrawPass(passes_[0].commands, passes_[0].view, seen_[0], from, to, only ? Start::Nothing : from > 0 ? Start::Nothing : Start::Clear);
    if (only) std::swap(dirty_, *only);
    redrawOnly_ = redrawOnly;
    intoLayer_ = false;
    std::swap(px_, layer_);
}

void SoftwareRenderBackend::ClearRects(const std::vector<Cover>& rects) {
    size_t row = static_cast<size_t>(w_) * 4;
    for (const Cover& r : rects)
        for (int y = r.y0; y <= r.y1; ++y)
            std::memcpy(px_.data() + y * row + static_cast<size_t>(r.x0) * 4, clearRow_.data() + static_cast<size_t>(r.x0) * 4,
                        static_cast<size_t>(r.x1 - r.x0 + 1) * 4);
}

void SoftwareRenderBackend::Flush() {
    if (passCount_ == 0) {
        drewFrame_ = false;  // End clears the picture
        changedWhole_ = true;
        return;
    }
    size_t keepAt = Remember();
    // Drawing only the changed pixels touches nothing outside dirty_, the layer included.
    changedWhole_ = !redrawOnly_;
    if (!redrawOnly_ || keepAt > 0) ReadAhead();
    // The layer first: what changed in it, then what joins it.
    if (layerCount_ > 0 && !layerDirty_.empty()) IntoLayer(0, layerCount_, &layerDirty_);
    if (keepAt > 0) {
        IntoLayer(layerCount_, keepAt, nullptr);
        layerCount_ = keepAt;
    }
    size_t from = layerCount_;
    if (redrawOnly_) {
        clearPending_ = false;
        if (dirty_.empty()) {  // nothing changed: the last frame's picture is this one
            passCount_ = 0;
            return;
        }
        // The changed pixels start from the clear colour, or the layer.
        size_t row = static_cast<size_t>(w_) * 4;
        if (from == 0) ClearRects(dirty_);
        else
            for (const Cover& r : dirty_)
                for (int y = r.y0; y <= r.y1; ++y) {
                    size_t at = y * row + static_cast<size_t>(r.x0) * 4;
                    std::memcpy(px_.data() + at, layer_.data() + at, static_cast<size_t>(r.x1 - r.x0 + 1) * 4);
                }
    }
    for (size_t p = 0; p < passCount_; ++p) {
        Start start = redrawOnly_ || p > 0 ? Start::Nothing : from > 0 ? Start::Layer : Start::Clear;
        const auto& commands = passes_[p].commands;
        DrawPass(commands, passes_[p].view, seen_[p], p == 0 ? from : 0, commands.size(), start);
    }
    clearPending_ = false;
    passCount_ = 0;
    drewFrame_ = true;
}

bool SoftwareRenderBackend::ChangedRects(std::vector<std::array<int, 4>>& rects) const {
    rects.clear();
    if (changedWhole_) return false;
    for (const Cover& r : dirty_) rects.push_back({r.x0, r.y0, r.x1, r.y1});
    return true;
}

void SoftwareRenderBackend::ReadAhead() {
    // The texels of every sprite on screen, asked for a picture at a time: the tiles missing
    // (all of them in a scene's first frame) are decoded together, on several threads. Each
    // shape finds what it asks for as it does when it is drawn.
    ahead_.clear();
    aheadMasks_.clear();
    collect_ = true;
    for (size_t p = 0; p < passCount_; ++p) {
        const auto& commands = passes_[p].commands;
        // What the kept layer holds is drawn again only where it changed: its shapes ask then.
        for (size_t i = p == 0 ? layerCount_ : 0; i < commands.size(); ++i) {
            const DrawCommand& c = *commands[i];
            const Cover& b = seen_[p][i].bounds;
            if (!c.texture || c.blurRadius > 0 || c.vertices.empty() || c.vertices.size() > 4 || b.x0 > b.x1 || b.y0 > b.y1) continue;
            Paint paint;
            if (PaintOf(c, paint)) DrawShapes(c, passes_[p].view, paint);
        }
    }
    collect_ = false;
    std::sort(ahead_.begin(), ahead_.end(), [](const Ahead& a, const Ahead& b) {
        return std::tie(a.texture, a.rect.y0, a.rect.x0, a.rect.y1, a.rect.x1) < std::tie(b.texture, b.rect.y0, b.rect.x0, b.rect.y1, b.rect.x1);
    });
    aheadRects_.clear();
    for (size_t i = 0; i < ahead_.size(); ++i) {
        aheadRects_.push_back(ahead_[i].rect);
        aheadRects_.back().rows = ahead_[i].masks == SIZE_MAX ? nullptr : aheadMasks_.data() + ahead_[i].masks;
        if (i + 1 < ahead_.size() && ahead_[i + 1].texture == ahead_[i].texture) continue;
        int pitch = 0;
        textures_.Texels(ahead_[i].texture, aheadRects_.data(), static_cast<int>(aheadRects_.size()), pitch);
        aheadRects_.clear();
    }
}

bool SoftwareRenderBackend::ReadPixels(std::vector<uint8_t>& rgba) {
    Flush();
    Clear();
    rgba = px_;
    return true;
}

bool SoftwareRenderBackend::PaintOf(const DrawCommand& c, Paint& paint) const {
    if (c.texture) {
        const TextureInfo* info = textures_.Info(c.texture);
        paint.tex = info ? textures_.Texels(c.texture, nullptr, 0, paint.pitch) : nullptr;
        if (!paint.tex) return false;
        paint.texture = c.texture;
        paint.tw = info->width, paint.th = info->height;
    }
    paint.additive = c.blend == BlendMode::Additive;
    paint.x1 = w_, paint.y1 = h_;
    if (c.clip[2] > 0 && c.clip[3] > 0) {
        paint.x0 = std::max(0, static_cast<int>(c.clip[0]));
        paint.y0 = std::max(0, static_cast<int>(c.clip[1]));
        paint.x1 = std::min(w_, static_cast<int>(std::ceil(c.clip[0] + c.clip[2])));
        paint.y1 = std::min(h_, static_cast<int>(std::ceil(c.clip[1] + c.clip[3])));
    }
    return true;
}

bool SoftwareRenderBackend::CoverOf(const DrawCommand& c, const RenderView& view, Cover& cover) {
    // An untinted quad of opaque texels, not turned: it copies its texels over every pixel
    // inside it, whatever was there.
    if (c.blurRadius > 0 || !c.texture || c.blend != BlendMode::Alpha || c.vertices.size() != 4) return false;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (c.indices.size() != 6 || !std::equal(c.indices.begin(), c.indices.end(), kQuad)) return false;
    for (const Vertex& v : c.vertices)
        if (Byte(v.color.r) != 255 || Byte(v.color.g) != 255 || Byte(v.color.b) != 255 || Byte(v.color.a) != 255) return false;
    Paint paint;
    if (!PaintOf(c, paint)) return false;
    int64_t xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = view.ToPixels(c.vertices[static_cast<size_t>(i)].position);
        xs[i] = std::lround(p.x * kSub), ys[i] = std::lround(p.y * kSub);
    }
    // A rectangle whose texture runs along its sides: u follows x only, v follows y only.
    for (int i = 0; i < 4; ++i) {
        const Vertex& a = c.vertices[static_cast<size_t>(i)];
        const Vertex& b = c.vertices[static_cast<size_t>((i + 1) % 4)];
        int64_t ax = xs[i], ay = ys[i], bx = xs[(i + 1) % 4], by = ys[(i + 1) % 4];
        if (ax == bx ? a.uv.x != b.uv.x : ay == by ? a.uv.y != b.uv.y : true) return false;
    }
    int64_t minX = std::min({xs[0], xs[1], xs[2], xs[3]}), maxX = std::max({xs[0], xs[1], xs[2], xs[3]});
    int64_t minY = std::min({ys[0], ys[1], ys[2], ys[3]}), maxY = std::max({ys[0], ys[1], ys[2], ys[3]});
    // Pixels whose centres are strictly inside, so no edge rule decides them.
    auto firstInside = [](int64_t lo) { return static_cast<int>(std::floor((lo - kSub / 2) / double(kSub))) + 1; };
    auto lastInside = [](int64_t hi) { return static_cast<int>(std::ceil((hi - kSub / 2) / double(kSub))) - 1; };
    cover.x0 = std::max(paint.x0, firstInside(minX)), cover.x1 = std::min(paint.x1 - 1, lastInside(maxX));
    cover.y0 = std::max(paint.y0, firstInside(minY)), cover.y1 = std::min(paint.y1 - 1, lastInside(maxY));
    if (cover.x0 > cover.x1 || cover.y0 > cover.y1) return false;
    // Every texel it can read, with one to spare each side, must be opaque.
    float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
    for (const Vertex& v : c.vertices) u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
    auto texel = [](float t, int size) { return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(size))), 0, size - 1); };
    OpaqueKey key{c.texture, textures_.Info(c.texture)->version, std::max(0, texel(u0, paint.tw) - 1), std::max(0, texel(v0, paint.th) - 1),
                  std::min(paint.tw - 1, texel(u1, paint.tw) + 1), std::min(paint.th - 1, texel(v1, paint.th) + 1)};
    auto byKey = [](const std::pair<OpaqueKey, bool>& e, const OpaqueKey& k) { return e.first < k; };
    auto known = std::lower_bound(opaque_.begin(), opaque_.end(), key, byKey);
    if (known != opaque_.end() && !(key < known->first)) return known->second;
    bool all = textures_.Opaque(c.texture, {key.tx0, key.ty0, key.tx1, key.ty1});
    if (opaque_.size() >= 4096) opaque_.clear();  // pictures made in memory come and go
    Room(opaque_, opaque_.size() + 1);
    opaque_.insert(std::lower_bound(opaque_.begin(), opaque_.end(), key, byKey), {key, all});
    return all;
}

bool SoftwareRenderBackend::Backdrop(const DrawCommand& c, const RenderView& view, uint32_t& src, uint32_t& alpha) const {
    // One quad of one colour, not turned, every pixel's centre strictly inside it, reading
    // texels that are all the same: every pixel is blended with the same source and share.
    if (c.blurRadius > 0 || c.blend != BlendMode::Alpha || (c.clip[2] > 0 && c.clip[3] > 0) || c.vertices.size() != 4) return false;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (c.indices.size() != 6 || !std::equal(c.indices.begin(), c.indices.end(), kQuad)) return false;
    const Color& tint = c.vertices[0].color;
    for (const Vertex& v : c.vertices)
        if (!(v.color == tint)) return false;
    int64_t xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = view.ToPixels(c.vertices[static_cast<size_t>(i)].position);
        xs[i] = std::lround(p.x * kSub), ys[i] = std::lround(p.y * kSub);
    }
    for (int i = 0; i < 4; ++i)
        if (xs[i] != xs[(i + 1) % 4] && ys[i] != ys[(i + 1) % 4]) return false;
    auto firstInside = [](int64_t lo) { return static_cast<int>(std::floor((lo - kSub / 2) / double(kSub))) + 1; };
    auto lastInside = [](int64_t hi) { return static_cast<int>(std::ceil((hi - kSub / 2) / double(kSub))) - 1; };
    if (firstInside(std::min({xs[0], xs[1], xs[2], xs[3]})) > 0 || lastInside(std::max({xs[0], xs[1], xs[2], xs[3]})) < w_ - 1 ||
        firstInside(std::min({ys[0], ys[1], ys[2], ys[3]})) > 0 || lastInside(std::max({ys[0], ys[1], ys[2], ys[3]})) < h_ - 1)
        return false;
    uint8_t t[4] = {255, 255, 255, 255};
    if (c.texture) {
        const TextureInfo* info = textures_.Info(c.texture);
        if (!info) return false;
        // Every texel it can read, with one to spare each side: a small patch of one colour.
        float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
        for (const Vertex& v : c.vertices) u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
        auto texel = [](float f, int size) { return std::clamp(static_cast<int>(std::floor(f * static_cast<float>(size))), 0, size - 1); };
        int tx0 = std::max(0, texel(u0, info->width) - 1), tx1 = std::min(info->width - 1, texel(u1, info->width) + 1);
        int ty0 = std::max(0, texel(v0, info->height) - 1), ty1 = std::min(info->height - 1, texel(v1, info->height) + 1);
        if (int64_t(tx1 - tx0 + 1) * (ty1 - ty0 + 1) > 65536) return false;
        int pitch = 0;
        TextureStore::TexelRect read{tx0, ty0, tx1, ty1};
        const uint8_t* tex = textures_.Texels(c.texture, &read, 1, pitch);
        if (!tex) return false;
        std::memcpy(t, tex + static_cast<size_t>(ty0) * static_cast<size_t>(pitch) + static_cast<size_t>(tx0) * 4, 4);
        for (int y = ty0; y <= ty1; ++y)
            for (int x = tx0; x <= tx1; ++x)
                if (std::memcmp(tex + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4, t, 4) != 0) return false;
    }
    uint8_t p[4] = {static_cast<uint8_t>(Mul255(Byte(tint.r), t[0])), static_cast<uint8_t>(Mul255(Byte(tint.g), t[1])),
                    static_cast<uint8_t>(Mul255(Byte(tint.b), t[2])), 255};
    std::memcpy(&src, p, 4);
    alpha = static_cast<uint32_t>(Mul255(Byte(tint.a), t[3]));
    return true;
}

void SoftwareRenderBackend::DrawPass(const std::vector<const DrawCommand*>& commands, const RenderView& view, std::vector<Seen>& seen,
                                     size_t from, size_t to, Start start) {
    // Pixels that a later opaque quad paints over are not drawn first: the background under
    // the cabinet. A blur reads what is below it, so nothing it reads is left out. Only the
    // commands drawn here count: the layer is drawn apart from what goes over it.
    std::vector<std::pair<size_t, Cover>>& later = later_;
    later.clear();
    Room(later, to - std::min(from, to));
    Room(blurAfter_, to);
    blurAfter_.assign(to, to);
    std::vector<size_t>& blurAfter = blurAfter_;
    // Drawing only the changed pixels, a command that touches none of them is left alone.
    auto untouched = [&](size_t i) {
        if (!redrawOnly_) return false;
        const Cover& b = seen[i].bounds;
        for (const Cover& r : dirty_)
            if (b.x0 <= r.x1 && r.x0 <= b.x1 && b.y0 <= r.y1 && r.y0 <= b.y1) return false;
        return true;
    };
    for (size_t i = to; i-- > from;) {
        Cover cover;
        if (!untouched(i) && CoverOf(*commands[i], view, cover)) later.emplace_back(i, cover);
        blurAfter[i] = commands[i]->blurRadius > 0 ? i : (i + 1 < to ? blurAfter[i + 1] : to);
    }
    std::reverse(later.begin(), later.end());
    // A backdrop of one colour over the whole screen, first over the layer: the layer blended
    // into the picture in one go, without copying it first.
    uint32_t src = 0, alpha = 0;
    if (start == Start::Layer && from < to && Backdrop(*commands[from], view, src, alpha)) {
        size_t row = static_cast<size_t>(w_) * 4;
        for (int y = 0; y < h_; ++y) BlendRun(layer_.data() + y * row, px_.data() + y * row, w_, src, alpha);
        ++drawCalls;
        ++from;
        start = Start::Nothing;
    }
    // The clear (or the kept layer) is the first thing drawn: the largest cover before any blur
    // keeps it out.
    const Cover* keep = nullptr;
    size_t firstReach = from < to ? blurAfter[from] : from;
    for (auto& [at, cover] : later) {
        if (at >= firstReach) break;
        if (!keep || Area(cover) > Area(*keep)) keep = &cover;
    }
    if (start == Start::Layer) CopyRows(px_.data(), layer_.data(), static_cast<size_t>(w_) * 4, w_, h_, keep);
    else if (start == Start::Clear) CopyRows(px_.data(), clearRow_.data(), 0, w_, h_, keep);
    size_t nextCover = 0;
    for (size_t ci = from; ci < to; ++ci) {
        const DrawCommand& c = *commands[ci];
        if (untouched(ci)) continue;
        if (c.blurRadius > 0) {
            Blur(c, view);
            ++drawCalls;
            continue;
        }
        Paint paint;
        if (!PaintOf(c, paint)) continue;
        while (nextCover < later.size() && later[nextCover].first <= ci) ++nextCover;
        covers_.clear();
        for (size_t k = nextCover, end = blurAfter[ci]; k < later.size() && later[k].first < end; ++k) covers_.push_back(later[k].second);
        // A command drawn the same a few frames running: its pixels' texels are kept, and
        // drawn again from there.
        if (!intoLayer_ && Resolvable(c, seen[ci])) {
            Seen& rec = seen[ci];
            if (!rec.resolved) {
                MakeRoom(rec.BoundsBytes());  // what it may touch, most often
                capture_ = &rec;
                captureFull_ = false;
                rec.texelsAt = keptEnd_, rec.texelsSize = 0;
                rec.segmentsAt = keptSegments_.size(), rec.segmentsCount = 0;
            } else {
                Replay(rec);
                ++drawCalls;
                continue;
            }
        }
        DrawShapes(c, view, paint);
        if (capture_) {
            Seen& rec = *capture_;
            capture_ = nullptr;
            if (captureFull_) {
                // Shapes over one another read more texels than it has pixels: drawn as it is.
                keptSegments_.resize(rec.segmentsAt);
                rec.Forget();
                rec.unkept = true;
                DrawShapes(c, view, paint);
            } else {
                rec.resolved = true;
                keptEnd_ = rec.texelsAt + rec.texelsSize;
                resolvedBytes_ += rec.texelsSize;
                Replay(rec);
            }
        }
        ++drawCalls;
    }
    covers_.clear();
}

void SoftwareRenderBackend::DrawShapes(const DrawCommand& c, const RenderView& view, const Paint& paint) {
    // Every corner to pixels once, however many triangles share it.
    {
        int n = static_cast<int>(c.vertices.size());
        Room(corners_, c.vertices.size());
        corners_.resize(c.vertices.size());
        for (int i = 0; i < n; ++i) {
            const Vertex& v = c.vertices[static_cast<size_t>(i)];
            Corner& k = corners_[static_cast<size_t>(i)];
            k.p = view.ToPixels(v.position);
            // Positions in sub-pixel fixed point, so shared edges are decided exactly.
            k.x = std::lround(k.p.x * kSub), k.y = std::lround(k.p.y * kSub);
            k.uv = v.uv, k.c = v.color;
        }
        if (c.indices.empty()) {
            for (int i = 0; i + 2 < n; i += 3) Triangle(corners_[i], corners_[i + 1], corners_[i + 2], paint);
        } else {
            auto valid = [n](int i) { return i >= 0 && i < n; };
            const std::vector<int>& ix = c.indices;
            for (size_t i = 0; i + 2 < ix.size(); i += 3) {
                int a = ix[i], b = ix[i + 1], d = ix[i + 2];
                if (!valid(a) || !valid(b) || !valid(d)) continue;
                // A quad as DrawList::Quad and the skeletons write it: (a, b, c), (a, c, d).
                if (i + 5 < ix.size() && ix[i + 3] == a && ix[i + 4] == d && valid(ix[i + 5]) &&
                    Quad(corners_[a], corners_[b], corners_[d], corners_[ix[i + 5]], paint)) {
                    i += 3;
                    continue;
                }
                Triangle(corners_[a], corners_[b], corners_[d], paint);
            }
        }
    }
}

void SoftwareRenderBackend::Triangle(const Corner& a, const Corner& b, const Corner& c, const Paint& paint) {
    int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    const Corner* k[3] = {&a, &b, &c};
    if (area < 0) std::swap(k[1], k[2]);
    Polygon(k, 3, paint);
}

bool SoftwareRenderBackend::Quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, const Paint& paint) {
    // One plane per attribute serves both triangles only when opposite corners sum alike.
    auto near = [](float x, float y, float tolerance) { return std::fabs(x - y) <= tolerance; };
    if (!near(a.p.x + c.p.x, b.p.x + d.p.x, 0.01f) || !near(a.p.y + c.p.y, b.p.y + d.p.y, 0.01f)) return false;
    if (paint.tex) {
        float tu = 0.01f / static_cast<float>(std::max(1, paint.tw)), tv = 0.01f / static_cast<float>(std::max(1, paint.th));
        if (!near(a.uv.x + c.uv.x, b.uv.x + d.uv.x, tu) || !near(a.uv.y + c.uv.y, b.uv.y + d.uv.y, tv)) return false;
    }
    if (!(a.c == b.c && a.c == c.c && a.c == d.c)) {
        const float tc = 1.0f / 1024;
        if (!near(a.c.r + c.c.r, b.c.r + d.c.r, tc) || !near(a.c.g + c.c.g, b.c.g + d.c.g, tc) ||
            !near(a.c.b + c.c.b, b.c.b + d.c.b, tc) || !near(a.c.a + c.c.a, b.c.a + d.c.a, tc))
            return false;
    }
    // Convex in fixed point, every corner turning the same way: then its own edges cover
    // exactly the pixels of the two triangles (the diagonal's pixels go to one of them only).
    const Corner* k[4] = {&a, &b, &c, &d};
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Corner& p = *k[i];
        const Corner& q = *k[(i + 1) % 4];
        const Corner& r = *k[(i + 2) % 4];
        int64_t turn = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
        int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        if (s == 0 || (sign != 0 && s != sign)) return false;
        sign = s;
    }
    if (sign < 0) std::swap(k[1], k[3]);
    Polygon(k, 4, paint);
    return true;
}

void SoftwareRenderBackend::Polygon(const Corner* const* k, int count, const Paint& paint) {
    int64_t minX = k[0]->x, maxX = minX, minY = k[0]->y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, k[i]->x), maxX = std::max(maxX, k[i]->x);
        minY = std::min(minY, k[i]->y), maxY = std::max(maxY, k[i]->y);
    }
    int x0 = std::max<int>(paint.x0, static_cast<int>(std::floor(minX / double(kSub))));
    int x1 = std::min<int>(paint.x1 - 1, static_cast<int>(std::ceil(maxX / double(kSub))));
    int y0 = std::max<int>(paint.y0, static_cast<int>(std::floor(minY / double(kSub))));
    int y1 = std::min<int>(paint.y1 - 1, static_cast<int>(std::ceil(maxY / double(kSub))));
    if (x0 > x1 || y0 > y1) return;

    Edge edges[4];
    for (int i = 0; i < count; ++i) {
        const Corner& p = *k[i];
        const Corner& q = *k[(i + 1) % count];
        edges[i] = Edge::From(p.x, p.y, q.x, q.y);
    }

    // Attributes are linear over the shape: planes through the first three corners, stepped
    // along a row in fixed point.
    const Corner& a = *k[0];
    const Corner& b = *k[1];
    const Corner& c = *k[2];
    Edge ea = Edge::From(b.x, b.y, c.x, c.y), eb = Edge::From(c.x, c.y, a.x, a.y), ec = Edge::From(a.x, a.y, b.x, b.y);
    double inv = 1.0 / static_cast<double>(ea.At(a.x, a.y));
    auto plane = [&](double va, double vb, double vc) {
        Plane p;
        p.at = va, p.x0 = a.x, p.y0 = a.y;
        p.dx = -(va * static_cast<double>(ea.ey) + vb * static_cast<double>(eb.ey) + vc * static_cast<double>(ec.ey)) * inv;
        p.dy = (va * static_cast<double>(ea.ex) + vb * static_cast<double>(eb.ex) + vc * static_cast<double>(ec.ex)) * inv;
        return p;
    };

    bool flat = true;
    for (int i = 1; i < count; ++i) flat = flat && k[i]->c == a.c;
    Span sp;
    sp.tex = paint.tex, sp.tw = paint.tw, sp.th = paint.th, sp.pitch = paint.pitch;
    sp.r = Byte(a.c.r), sp.g = Byte(a.c.g), sp.b = Byte(a.c.b), sp.a = Byte(a.c.a);
    Tint tint = !flat ? Tint::Varying : (paint.tex && sp.r == 255 && sp.g == 255 && sp.b == 255 && sp.a == 255) ? Tint::Plain : Tint::Flat;
    if (tint == Tint::Flat && sp.a == 0 && !paint.additive) return;  // nothing shows

    Plane pu, pv, pc[4];
    if (paint.tex) {
        // Corners' texel coordinates in float: a slice edge written as k / width lands back on
        // texel k, where the more exact double product can fall just short of it.
        float tw = static_cast<float>(paint.tw), th = static_cast<float>(paint.th);
        pu = plane(a.uv.x * tw, b.uv.x * tw, c.uv.x * tw);
        pv = plane(a.uv.y * th, b.uv.y * th, c.uv.y * th);
        sp.du = FixedStep(pu.dx * kSub, kOne), sp.dv = FixedStep(pv.dx * kSub, kOne);
    }
    if (tint == Tint::Varying) {
        pc[0] = plane(a.c.r, b.c.r, c.c.r);
        pc[1] = plane(a.c.g, b.c.g, c.c.g);
        pc[2] = plane(a.c.b, b.c.b, c.c.b);
        pc[3] = plane(a.c.a, b.c.a, c.c.a);
        for (int i = 0; i < 4; ++i) sp.dc[i] = FixedStep(pc[i].dx * kSub, kColourOne);
    }

    // One loop per kind of pixel, so the inner loop carries no tests of what kind it is.
    SpanFill rowFill = nullptr, fullFill = nullptr;
    if (!paint.tex) {
        rowFill = tint == Tint::Flat && !paint.additive ? FlatColourSpan : Pick<TexMode::None>(tint, paint.additive);
    } else {
        rowFill = Pick<TexMode::Row>(tint, paint.additive);
        fullFill = Pick<TexMode::Full>(tint, paint.additive);
    }

    uint8_t* picture = px_.data();
    // Drawing only the changed pixels: rows outside them are not even looked at.
    const bool restricted = redrawOnly_ && !capture_;
    if (restricted) {
        int top = h_, bottom = -1;
        for (const Cover& r : dirty_) top = std::min(top, r.y0), bottom = std::max(bottom, r.y1);
        y0 = std::max(y0, top), y1 = std::min(y1, bottom);
    }
    if (paint.tex) {
        // Only the tiles of texels that the drawn pixels read are decoded: those under the
        // shape's corners and under the pixels it may draw (both hold every texel read), with
        // two to spare each side for the rounding of the steps.
        const float tw = static_cast<float>(paint.tw), th = static_cast<float>(paint.th);
        double cu0 = tw + 1, cu1 = -1, cv0 = th + 1, cv1 = -1;
        for (int i = 0; i < count; ++i) {
            double u = k[i]->uv.x * tw, v = k[i]->uv.y * th;
            cu0 = std::fmin(cu0, u), cu1 = std::fmax(cu1, u), cv0 = std::fmin(cv0, v), cv1 = std::fmax(cv1, v);
        }
        TextureStore::TexelRect asks[kMaxDirty];
        int n = 0;
        auto ask = [&](int rx0, int ry0, int rx1, int ry1) {
            if (rx0 > rx1 || ry0 > ry1) return;
            double u0 = tw + 1, u1 = -1, v0 = th + 1, v1 = -1;
            for (int i = 0; i < 4; ++i) {
                int64_t qx = int64_t(i & 1 ? rx1 : rx0) * kSub + kSub / 2, qy = int64_t(i & 2 ? ry1 : ry0) * kSub + kSub / 2;
                double u = pu.At(qx, qy), v = pv.At(qx, qy);
                u0 = std::fmin(u0, u), u1 = std::fmax(u1, u), v0 = std::fmin(v0, v), v1 = std::fmax(v1, v);
            }
            auto low = [](double a, double b, float size) { return static_cast<int>(std::floor(std::fmax(-4.0, std::fmin(std::fmax(a, b), size + 4.0)))) - 2; };
            auto high = [](double a, double b, float size) { return static_cast<int>(std::floor(std::fmax(-4.0, std::fmin(std::fmin(a, b), size + 4.0)))) + 2; };
            asks[n++] = {low(u0, cu0, tw), low(v0, cv0, th), high(u1, cu1, tw), high(v1, cv1, th)};
        };
        if (restricted) {
            for (const Cover& r : dirty_) ask(std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1));
        } else {
            ask(x0, y0, x1, y1);
        }
        if (n == 0) return;
        // A shape whose v does not change along a row (not turned) reads one texel row per
        // span: only those rows are asked for, found as the spans below find them.
        int firstRow = paint.th, lastRow = -1;
        if (sp.dv == 0) {
            const int64_t need = (paint.th + 63) / 64;
            if (int64_t(rowMask_.size()) < need) rowMask_.resize(static_cast<size_t>(need), 0);
            for (int y = y0; y <= y1; ++y) {
                int64_t first, last;
                if (!RowSpan(edges, count, x0, x1, y, first, last)) continue;
                int rf[kMaxDirty], rt[kMaxDirty];
                if (restricted && Redrawn(y, static_cast<int>(first), static_cast<int>(last) + 1, rf, rt) == 0) continue;
                const int row = Texel(SpanV(pv, first * kSub + kSub / 2, int64_t(y) * kSub + kSub / 2), paint.th - 1);
                rowMask_[static_cast<size_t>(row / 64)] |= uint64_t{1} << (row % 64);
                firstRow = std::min(firstRow, row), lastRow = std::max(lastRow, row);
            }
            if (lastRow < 0) return;  // no span: nothing drawn
            for (int i = 0; i < n; ++i) {
                asks[i].y0 = firstRow, asks[i].y1 = lastRow;
                asks[i].rows = rowMask_.data() + firstRow / 64, asks[i].firstBand = firstRow / 64;
            }
        }
        if (collect_) {
            for (int i = 0; i < n; ++i) {
                Ahead a{paint.texture, asks[i], aheadMasks_.size()};
                if (asks[i].rows) aheadMasks_.insert(aheadMasks_.end(), asks[i].rows, asks[i].rows + (lastRow / 64 - firstRow / 64 + 1));
                else a.masks = SIZE_MAX;
                ahead_.push_back(a);
            }
        } else {
            int pitch = 0;
            textures_.Texels(paint.texture, asks, n, pitch);
        }
        if (lastRow >= 0) std::fill(rowMask_.begin() + firstRow / 64, rowMask_.begin() + lastRow / 64 + 1, 0);
        if (collect_) return;
    }
    for (int y = y0; y <= y1; ++y) {
        int64_t py = int64_t(y) * kSub + kSub / 2;
        int64_t first, last;
        if (!RowSpan(edges, count, x0, x1, y, first, last)) continue;
        int rf[kMaxDirty], rt[kMaxDirty];
        int parts = restricted ? Redrawn(y, static_cast<int>(first), static_cast<int>(last) + 1, rf, rt) : 0;
        if (restricted && parts == 0) continue;
        int64_t fpx = first * kSub + kSub / 2;
        int n = static_cast<int>(last - first + 1);
        SpanFill fill = rowFill;
        if (paint.tex) {
            sp.u = Fixed(pu.At(fpx, py), kOne) + kNudge;
            sp.v = SpanV(pv, fpx, py);
            // The whole span on one texture row (sprites that are not turned): no v to step.
            int64_t vEnd = sp.v + sp.dv * (n - 1);
            if (Texel(sp.v, paint.th - 1) != Texel(vEnd, paint.th - 1)) {
                fill = fullFill;
            } else if (n >= 32) {
                // Ask for the next row's texels now: a row reads a few thousand bytes of a
                // large atlas, far more than the processor looks ahead by itself.
                int64_t vNext = SpanV(pv, fpx, py + kSub);
                int64_t uEnd = sp.u + sp.du * (n - 1);
                int tx0 = Texel(std::min(sp.u, uEnd), paint.tw - 1), tx1 = Texel(std::max(sp.u, uEnd), paint.tw - 1);
                Prefetch(paint.tex + static_cast<size_t>(Texel(vNext, paint.th - 1)) * static_cast<size_t>(paint.pitch), tx0 * 4, tx1 * 4 + 4);
            }
        }
        if (capture_) {
            Texels t{sp.tex, sp.tw, sp.th, sp.pitch, sp.u, sp.v, sp.du, sp.dv, sp.r, sp.g, sp.b, sp.a};
            Capture(t, tint == Tint::Plain, y, static_cast<int>(first), n);
            continue;
        }
        if (tint == Tint::Varying)
            for (int i = 0; i < 4; ++i) sp.col[i] = Fixed(pc[i].At(fpx, py), kColourOne);
        uint8_t* at = picture + (static_cast<size_t>(y) * w_ + static_cast<size_t>(first)) * 4;
        // Pixels [a, b) of the span, leaving out what later opaque quads cover; the pieces step
        // on from the span's start, so every pixel drawn gets the very value it would have had.
        auto put = [&](int a, int b) {
            int pf[8], pt[8];
            int pieces = covers_.empty() ? (pf[0] = a, pt[0] = b, 1) : Uncovered(y, a, b, pf, pt);
            for (int p = 0; p < pieces; ++p) {
                Span piece = sp;
                int64_t skip = pf[p] - first;
                piece.u += sp.du * skip, piece.v += sp.dv * skip;
                for (int i = 0; i < 4; ++i) piece.col[i] += sp.dc[i] * skip;
                fill(piece, at + skip * 4, pt[p] - pf[p]);
            }
        };
        if (!restricted) {
            put(static_cast<int>(first), static_cast<int>(last) + 1);
            continue;
        }
        for (int r = 0; r < parts; ++r) put(rf[r], rt[r]);
    }
}

bool SoftwareRenderBackend::Resolvable(const DrawCommand& c, const Seen& rec) const {
    if (rec.resolved) return true;
    if (rec.unkept) return false;
    // Kept once it has been the same for a few frames, within a budget of half a screen.
    constexpr int kResolve = 8;
    if (rec.frames < kResolve || !c.texture || c.blend != BlendMode::Alpha || c.blurRadius > 0 || c.vertices.empty()) return false;
    if (resolvedBytes_ + rec.BoundsBytes() > px_.size() / 2) return false;
    for (const Vertex& v : c.vertices)
        if (!(v.color == c.vertices[0].color)) return false;  // a varying colour is not kept
    return true;
}

int SoftwareRenderBackend::Uncovered(int y, int x0, int x1, int from[8], int to[8]) const {
    int pieces = 1;
    from[0] = x0, to[0] = x1;
    for (const Cover& cv : covers_) {
        if (y < cv.y0 || y > cv.y1) continue;
        int kept = 0, nf[8], nt[8];
        bool full = false;
        for (int p = 0; p < pieces && !full; ++p) {
            int a = from[p], b = to[p];
            if (cv.x1 < a || cv.x0 >= b) {
                nf[kept] = a, nt[kept++] = b;
                continue;
            }
            if (kept + 2 > 8) full = true;
            else {
                if (a < cv.x0) nf[kept] = a, nt[kept++] = cv.x0;
                if (cv.x1 + 1 < b) nf[kept] = cv.x1 + 1, nt[kept++] = b;
            }
        }
        if (full) break;  // too many pieces: draw what is left whole
        pieces = kept;
        std::copy(nf, nf + kept, from);
        std::copy(nt, nt + kept, to);
    }
    return pieces;
}

void SoftwareRenderBackend::Capture(const Texels& sp, bool plain, int y, int x, int n) {
    Seen& rec = *capture_;
    size_t at = rec.texelsAt + rec.texelsSize;
    if (captureFull_ || at + static_cast<size_t>(n) * 4 > kept_.size()) {
        captureFull_ = true;
        return;
    }
    uint8_t* out = kept_.data() + at;
    // The texel each pixel reads, as the span loops find it (inside the picture their unclamped
    // reads are these), tinted as they tint it.
    int64_t u = sp.u, v = sp.v;
    const size_t pitch = static_cast<size_t>(sp.pitch);
    for (int i = 0; i < n; ++i, u += sp.du, v += sp.dv) {
        const uint8_t* t = sp.tex + static_cast<size_t>(Texel(v, sp.th - 1)) * pitch + static_cast<size_t>(Texel(u, sp.tw - 1)) * 4;
        uint8_t* o = out + static_cast<size_t>(i) * 4;
        if (plain) {
            std::memcpy(o, t, 4);
        } else {
            o[0] = static_cast<uint8_t>(Mul255(sp.r, t[0])), o[1] = static_cast<uint8_t>(Mul255(sp.g, t[1]));
            o[2] = static_cast<uint8_t>(Mul255(sp.b, t[2])), o[3] = static_cast<uint8_t>(Mul255(sp.a, t[3]));
        }
    }
    // Wide clear runs are dropped, wide opaque ones copied whole, the rest blended.
    constexpr int kWide = 8;
    auto kind = [&](int i) {
        uint8_t a = out[static_cast<size_t>(i) * 4 + 3];
        return a == 0 ? 0 : a == 255 ? 1 : 2;
    };
    size_t write = at;
    auto emit = [&](int s, int e, bool opaque) {
        std::memmove(kept_.data() + write, out + static_cast<size_t>(s) * 4, static_cast<size_t>(e - s) * 4);
        keptSegments_.push_back({y, x + s, e - s, static_cast<uint32_t>(write - rec.texelsAt), opaque});
        ++rec.segmentsCount;
        write += static_cast<size_t>(e - s) * 4;
    };
    int mixed = -1;
    for (int i = 0; i < n;) {
        int k = kind(i), j = i + 1;
        while (j < n && kind(j) == k) ++j;
        if (k == 2 || j - i < kWide) {
            if (mixed < 0) mixed = i;
        } else {
            if (mixed >= 0) emit(mixed, i, false), mixed = -1;
            if (k == 1) emit(i, j, true);
        }
        i = j;
    }
    if (mixed >= 0) emit(mixed, n, false);
    rec.texelsSize = write - rec.texelsAt;
}

int SoftwareRenderBackend::Redrawn(int y, int x0, int x1, int from[], int to[]) const {
    int k = 0;
    for (const Cover& r : dirty_) {
        if (y < r.y0 || y > r.y1) continue;
        int a = std::max(x0, r.x0), b = std::min(x1, r.x1 + 1);
        if (a >= b) continue;
        int j = k++;
        for (; j > 0 && from[j - 1] > a; --j) from[j] = from[j - 1], to[j] = to[j - 1];
        from[j] = a, to[j] = b;
    }
    return k;
}

void SoftwareRenderBackend::Replay(const Seen& rec) {
    uint8_t* picture = px_.data();
    auto put = [&](const Seen::Segment& sg, int a, int b) {
        int from[8], to[8];
        int pieces = covers_.empty() ? (from[0] = a, to[0] = b, 1) : Uncovered(sg.y, a, b, from, to);
        for (int p = 0; p < pieces; ++p) {
            const uint8_t* src = kept_.data() + rec.texelsAt + sg.at + static_cast<size_t>(from[p] - sg.x) * 4;
            uint8_t* d = picture + (static_cast<size_t>(sg.y) * w_ + static_cast<size_t>(from[p])) * 4;
            int n = to[p] - from[p];
            if (sg.opaque) std::memcpy(d, src, static_cast<size_t>(n) * 4);
            else TexelRun(src, d, n);
        }
    };
    int top = 0, bottom = h_ - 1;
    if (redrawOnly_) {
        top = h_, bottom = -1;
        for (const Cover& r : dirty_) top = std::min(top, r.y0), bottom = std::max(bottom, r.y1);
    }
    for (size_t k = 0; k < rec.segmentsCount; ++k) {
        const Seen::Segment& sg = keptSegments_[rec.segmentsAt + k];
        if (!redrawOnly_) {
            put(sg, sg.x, sg.x + sg.n);
            continue;
        }
        if (sg.y < top || sg.y > bottom) continue;
        int rf[kMaxDirty], rt[kMaxDirty];
        int parts = Redrawn(sg.y, sg.x, sg.x + sg.n, rf, rt);
        for (int r = 0; r < parts; ++r) put(sg, rf[r], rt[r]);
    }
}

void SoftwareRenderBackend::Blur(const DrawCommand& c, const RenderView& view) {
    BlurPasses::PixelRect area;
    if (!BlurPasses::Bounds(c, view, w_, h_, area)) return;
    int x0 = area.x0, y0 = area.y0, x1 = area.x1, y1 = area.y1;
    // Blur a copy a quarter the size, then stretch it back smoothly.
    const int scale = BlurPasses::kScale;
    int sw = std::max(1, (area.width() + scale - 1) / scale), sh = std::max(1, (area.height() + scale - 1) / scale);
    BlurPasses::ShrinkAndBlur(px_.data(), w_, area, sw, sh, c.blurRadius, view.pixelsPerUnit, small_, tmp_);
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
