/*
 * Samples a path once at construction into two parallel tables, distance travelled and spline
 * parameter, so a fraction of the length can later be turned back into a position. PointAt finds
 * the distance in the first table, interpolates the parameter in the second and has Evaluate
 * compute the point. Orientation is independent of the path and turns a travel direction into a
 * rotation.
 */
#include "platform/tween/PathCurve.h"

#include <algorithm>
#include <cmath>

PathCurve::PathCurve(std::vector<Vec3> points, PathType type, int resolution) : points_(std::move(points)), type_(type) {
    if (points_.empty()) return;
    // A straight segment is measured exactly by its two ends, so Linear needs one sample.
    int samples = type_ == PathType::Linear ? 1 : std::max(1, resolution);
    lengths_.push_back(0);
    params_.push_back(0);
    Vec3 previous = points_[0];
    float total = 0;
    for (size_t seg = 0; seg + 1 < points_.size(); ++seg) {
        for (int j = 1; j <= samples; ++j) {
            // With 10 samples, the third one in segment 1 gets u = 1.3.
            float u = static_cast<float>(seg) + static_cast<float>(j) / static_cast<float>(samples);
            Vec3 p = Evaluate(u);
            total += Vec3::Distance(previous, p);
            previous = p;
            lengths_.push_back(total);
            params_.push_back(u);
        }
    }
}

Vec3 PathCurve::Evaluate(float u) const {
    size_t n = points_.size();
    if (n == 1) return points_[0];
    // Callers make sure there is a point. The cap at n - 2 puts the final u = n - 1 in the last
    // segment with s = 1 instead of reading past the end.
    size_t seg = std::min(static_cast<size_t>(std::max(0.0f, u)), n - 2);
    float s = std::clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
    const Vec3& p1 = points_[seg];
    const Vec3& p2 = points_[seg + 1];
    if (type_ == PathType::Linear) return s >= 1 ? p2 : Vec3::Lerp(p1, p2, s);
    // The end points stand in for the missing neighbours, so the curve starts and ends on them.
    const Vec3& p0 = seg > 0 ? points_[seg - 1] : p1;
    const Vec3& p3 = seg + 2 < n ? points_[seg + 2] : p2;
    float s2 = s * s, s3 = s2 * s;
    return (p1 * 2 + (p2 - p0) * s + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * s2 + (-p0 + p1 * 3 - p2 * 3 + p3) * s3) * 0.5f;
}

Vec3 PathCurve::PointAt(float fraction) const {
    if (points_.empty()) return {};
    if (points_.size() == 1 || length() <= 0) return points_[0];
    if (fraction <= 0) return points_.front();
    if (fraction >= 1) return points_.back();
    float d = fraction * length();
    // For lengths {0, 10, 30}, params {0, 1, 2} and fraction 0.5, d is 15, k is 2 and f is 0.25,
    // giving u = 1.25.
    size_t k = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
    k = std::clamp<size_t>(k, 1, lengths_.size() - 1);
    float l0 = lengths_[k - 1], l1 = lengths_[k];
    float f = l1 > l0 ? (d - l0) / (l1 - l0) : 0;
    return Evaluate(params_[k - 1] + (params_[k] - params_[k - 1]) * f);
}

void PathCurve::Offset(Vec3 delta) {
    // A shift leaves distances unchanged, so both tables stay valid.
    for (Vec3& p : points_) p += delta;
}

namespace {
// The rotation whose forward (Z) axis is `forward` and whose up is as near `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.Length() < 1e-6f) r = Vec3::Cross(Vec3{0, 0, -1}, f).Normalized();  // looking straight up or down
    Vec3 u = Vec3::Cross(f, r);
    // Columns r, u, f of the rotation matrix, to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component it expects to be large, keeping the divisor
    // away from zero. The identity has trace 3, s = 4 and w = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
}  // namespace

Quat PathCurve::Orientation(PathMode mode, Vec3 direction, Quat current) {
    if (mode == PathMode::Ignore) return current;
    if (mode == PathMode::Full3D) {
        if (direction.Length() < 1e-6f) return current;
        return LookRotation(direction, Vec3{0, 1, 0});
    }
    Vec2 d = direction.xy();
    if (d.Length() < 1e-6f) return current;
    // Direction (0, 1) gives 90 - 90 = 0: an unrotated object counts as facing up.
    if (mode == PathMode::TopDown2D) return Quat::Euler(0, 0, std::atan2(d.y, d.x) * kRad2Deg - 90);
    if (d.x >= 0) return Quat::Euler(0, 0, std::atan2(d.y, d.x) * kRad2Deg);
    // Leftward directions use a half turn about Y, so the Z angle stays within -90 to 90 and the
    // object is not turned upside down.
    return Quat::Euler(0, 180, std::atan2(d.y, -d.x) * kRad2Deg);
}
