#pragma once
// The outline a collider gives, in its own space, as pieces.
#include <vector>

#include "platform/core/Math.h"

// One piece of a collider's outline, in the collider's own space (offset applied, unscaled).
struct ColliderShape {
    enum class Kind { Circle, Polygon, Chain } kind = Kind::Circle;
    std::vector<Vec2> points;  // circle: the centre; polygon: convex or not; chain: open line
    float radius = 0;
};

// The pieces of an outline, in a list that keeps its storage from one use to the next: a
// shape rebuilt every step (a part that moves on its body) allocates nothing.
class ColliderShapes {
public:
    void clear() { count_ = 0; }
    // A new piece with no points yet.
    ColliderShape& Add(ColliderShape::Kind kind, float radius = 0) {
        if (count_ == items_.size()) items_.emplace_back();
        ColliderShape& s = items_[count_++];
        s.kind = kind;
        s.points.clear();
        s.radius = radius;
        return s;
    }
    void RemoveLast() { --count_; }
    size_t size() const { return count_; }
    const ColliderShape* begin() const { return items_.data(); }
    const ColliderShape* end() const { return items_.data() + count_; }

private:
    std::vector<ColliderShape> items_;
    size_t count_ = 0;
};
