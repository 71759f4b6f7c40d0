/*
 * Turns an outline into counter-clockwise convex polygons. Split first cleans the corners in the
 * caller's work buffer, then takes one of three paths: the whole outline, a fan, or ear clipping.
 * Each candidate is written into out and removed again if Usable rejects it, so a call may add
 * nothing.
 */
#include "platform/physics/PolygonPieces.h"

#include <algorithm>
#include <cmath>

namespace {

// Smaller pieces would be welded away or have no area to speak of.
constexpr float kMinEdge = 0.005f;
constexpr float kMinArea = 1e-5f;

// Twice the signed area of triangle o, a, b, positive for a left turn: (0,0), (1,0), (0,1) gives
// 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        // The modulo closes the ring from the last corner to the first.
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool Usable(const std::vector<Vec2>& piece) {
    if (piece.size() < 3) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        if (Vec2::Distance(piece[i], piece[(i + 1) % piece.size()]) < kMinEdge) return false;
    // The area is signed, so a clockwise piece fails here as well as a thin one.
    return SignedArea(piece) > kMinArea;
}

// Needs a, b, c counter-clockwise; a point on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

void PolygonPieces::Split(const std::vector<Vec2>& pts, int maxVertices, ColliderShapes& out, std::vector<Vec2>& work) {
    // A piece is kept only if usable.
    auto keep = [&out](const Vec2* begin, const Vec2* end) {
        std::vector<Vec2>& piece = out.Add(ColliderShape::Kind::Polygon).points;
        piece.assign(begin, end);
        if (!Usable(piece)) out.RemoveLast();
    };
    // Drop repeated corners (and a closing corner equal to the first).
    std::vector<Vec2>& clean = work;
    // pts must not be the same vector as work, or this would empty the input.
    clean.clear();
    for (Vec2 p : pts)
        if (clean.empty() || Vec2::Distance(clean.back(), p) >= kMinEdge) clean.push_back(p);
    while (clean.size() > 1 && Vec2::Distance(clean.front(), clean.back()) < kMinEdge) clean.pop_back();
    if (clean.size() < 3) return;
    // The tests below read a left turn as convex, so the winding has to be settled first.
    if (SignedArea(clean) < 0) std::reverse(clean.begin(), clean.end());
    // Drop corners on a straight line.
    for (size_t i = 0; i < clean.size() && clean.size() > 3;) {
        size_t n = clean.size();
        // After an erase i stays, since the next corner has slid into its place.
        if (std::fabs(Cross(clean[(i + n - 1) % n], clean[i], clean[(i + 1) % n])) < 1e-7f)
            clean.erase(clean.begin() + static_cast<long>(i));
        else
            ++i;
    }
    bool convex = true;
    for (size_t i = 0; i < clean.size() && convex; ++i) {
        size_t n = clean.size();
        if (Cross(clean[i], clean[(i + 1) % n], clean[(i + 2) % n]) < 0) convex = false;
    }
    if (convex && static_cast<int>(clean.size()) <= maxVertices) {
        keep(clean.data(), clean.data() + clean.size());
        return;
    }
    if (convex) {
        // A fan of pieces from the first corner.
        size_t step = static_cast<size_t>(maxVertices - 2);
        for (size_t i = 1; i + 1 < clean.size(); i += step) {
            std::vector<Vec2>& piece = out.Add(ColliderShape::Kind::Polygon).points;
            piece.push_back(clean[0]);
            for (size_t k = i; k <= std::min(i + step, clean.size() - 1); ++k) piece.push_back(clean[k]);
            if (!Usable(piece)) out.RemoveLast();
        }
        return;
    }
    // Concave: clip ears into triangles.
    std::vector<Vec2>& ring = clean;
    // Each pass clips a corner or leaves the loop, so this bound is only a backstop.
    size_t guard = ring.size() * ring.size() + 8;
    while (ring.size() > 3 && guard-- > 0) {
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (InTriangle(ring[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            const Vec2 tri[3] = {a, b, c};
            keep(tri, tri + 3);
            // The corner goes even if keep rejected its triangle, so a sliver does not stall the
            // clipping.
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-crossing outline: keep what was found
    }
    if (ring.size() == 3) keep(ring.data(), ring.data() + 3);
}
