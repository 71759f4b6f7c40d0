#pragma once
// Placement of a game object and its place in the hierarchy. Local values are stored;
// world values are derived through the parents, so moving a parent moves its children.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/objects/Component.h"

enum class Space { Self, World };

class Transform final : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Moved(); }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); Moved(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::Euler(degrees); Moved(); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Moved(); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // World scale, ignoring the skew a rotated parent with uneven scale would give.
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    // Several points in one walk up the parents, each exactly as TransformPoint maps it.
    void TransformPoints(Vec3* points, size_t count) const;
    // The origin and the x and y unit points mapped by TransformPoints, kept until this
    // transform or one above it moves (most things stand still in most frames).
    void WorldAxes(Vec3 out[3]) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

    // Moves by an offset: along this transform's own axes (Self) or the world's.
    void Translate(Vec3 offset, Space space = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Re-parents; keeps the world placement when worldPositionStays, else the local values.
    // A parent below this transform (a cycle) is refused.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by relative path "A/B/C" (names of direct children at each step).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // "Root/Child/Grandchild".
    std::string Path() const;

private:
    friend class GameObject;
    friend class World;
    // Every change of a local value or of the parent takes a new stamp, later than any taken
    // before (over all runtimes): kept world values are good while no stamp on the way up is
    // later than theirs.
    static uint64_t NextStamp();
    static uint64_t LastStamp();
    void Moved() { stamp_ = NextStamp(); }
    uint64_t stamp_ = NextStamp();
    mutable uint64_t axesAt_ = 0;  // 0: none kept
    mutable Vec3 axes_[3];
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};
