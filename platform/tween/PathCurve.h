#pragma once
// The geometry of a path tween: points joined by straight segments or a Catmull-Rom spline,
// walked at constant speed through a table of lengths sampled `resolution` times a segment.
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/TweenOptions.h"

class PathCurve {
public:
    PathCurve() = default;
    PathCurve(std::vector<Vec3> points, PathType type, int resolution);

    // The point at a fraction of the path's length (clamped to 0..1).
    Vec3 PointAt(float fraction) const;
    float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
    const std::vector<Vec3>& points() const { return points_; }
    // Moves the whole path (incremental loops).
    void Offset(Vec3 delta);

    // The rotation that turns an object towards `direction` under a path mode (Ignore gives
    // `current`, as does a direction too short to tell).
    static Quat Orientation(PathMode mode, Vec3 direction, Quat current);

private:
    Vec3 Evaluate(float u) const;  // u: segment index + fraction within it
    std::vector<Vec3> points_;
    PathType type_ = PathType::Linear;
    std::vector<float> lengths_;  // cumulative, one per sample
    std::vector<float> params_;   // the spline parameter of each sample
};
