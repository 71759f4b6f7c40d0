/*
 * Turns local placement into world placement and back by walking the parent links, and edits the
 * hierarchy those links form. Nothing derived is stored except the axes in WorldAxes, which are
 * checked against stamps that a single counter hands out. A transform without a parent is listed
 * by its World instead, so re-parenting and ordering of roots go through World.
 */
#include "platform/objects/Transform.h"

#include <algorithm>
#include <atomic>

#include "platform/objects/GameObject.h"
#include "platform/objects/World.h"

// An axis flattened to zero gives 0 rather than infinity, which would spread NaN through later
// sums: (2, 0, 4) becomes (0.5, 0, 0.25).
static Vec3 SafeInverse(Vec3 s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scale, then turn, then move, from the innermost transform outwards. With scale 2, no turn
    // and position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0) in the parent's space.
    for (const Transform* t = this; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * Vec3::Scale(t->localScale_, p);
    return p;
}

void Transform::TransformPoints(Vec3* points, size_t count) const {
    for (const Transform* t = this; t; t = t->parent_)
        for (size_t i = 0; i < count; ++i)
            points[i] = t->localPosition_ + t->localRotation_ * Vec3::Scale(t->localScale_, points[i]);
}

namespace {
// Starts at 0 so that the first stamp is 1, leaving 0 free to mean that no axes are kept.
std::atomic<uint64_t> g_stamps{0};
}

// Relaxed order is enough: only the number must be unique and growing, and it guards no other
// data.
uint64_t Transform::NextStamp() { return g_stamps.fetch_add(1, std::memory_order_relaxed) + 1; }
uint64_t Transform::LastStamp() { return g_stamps.load(std::memory_order_relaxed); }

void Transform::WorldAxes(Vec3 out[3]) const {
    bool kept = axesAt_ != 0;
    // One later stamp anywhere up to the root spoils the kept axes: kept at 10, they are
    // recomputed if a grandparent moved at 11. Moves elsewhere in the world raise the counter but
    // leave them valid.
    for (const Transform* t = this; t && kept; t = t->parent_) kept = t->stamp_ <= axesAt_;
    if (!kept) {
        axesAt_ = LastStamp();
        axes_[0] = {0, 0, 0};
        axes_[1] = {1, 0, 0};
        axes_[2] = {0, 1, 0};
        TransformPoints(axes_, 3);
    }
    out[0] = axes_[0];
    out[1] = axes_[1];
    out[2] = axes_[2];
}

Vec3 Transform::InverseTransformPoint(Vec3 w) const {
    // The recursion undoes the outermost transform first, then this one in reverse order: move,
    // turn, scale.
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(w) : w;
    return Vec3::Scale(SafeInverse(localScale_), localRotation_.Inverse() * (inParent - localPosition_));
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

Quat Transform::rotation() const { return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_; }

void Transform::SetRotation(Quat world) {
    localRotation_ = (parent_ ? parent_->rotation().Inverse() * world : world).Normalized();
    Moved();
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vec3 offset, Space space) {
    // The offset is turned but not scaled, so a length of 1 is one world unit even below a scaled
    // parent.
    if (space == Space::Self) offset = rotation() * offset;
    SetPosition(position() + offset);
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // IsChildOf counts the transform itself, so making it its own parent is refused here too.
    if (newParent && newParent->IsChildOf(this)) return false;
    // World values must be read before the link changes, as they are derived through the old
    // parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        gameObject().world().RemoveRoot(&gameObject());
    }
    parent_ = newParent;
    Moved();
    if (parent_)
        parent_->children_.push_back(this);
    else
        gameObject().world().AddRoot(&gameObject());
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 2 below a parent of scale 4 gives local scale 0.5; a zero parent axis gives
        // 0.
        localScale_ = Vec3::Scale(ws, SafeInverse(ps));
        Moved();
    }
    // Comes last because it can run enable and disable handlers, which then see the final
    // placement.
    gameObject().world().HierarchyActivityChanged(&gameObject(), wasActive);
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped, so "A//B" equals "A/B" and an empty path yields this transform.
        // The first child with a matching name is taken without going back to try a namesake.
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : at->children_)
                if (c->gameObject().name() == part) { next = c; break; }
            at = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().world().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject().world().SetRootIndex(&gameObject(), index);
        return;
    }
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index counts places after removal: moving a to 2 in [a, b, c] gives [b, c, a].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

std::string Transform::Path() const {
    std::string p = gameObject().name();
    for (Transform* t = parent_; t; t = t->parent_) p = t->gameObject().name() + "/" + p;
    return p;
}
