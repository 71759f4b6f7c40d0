#pragma once
// What a collision moment is told: the other collider, its object and body, how fast the two
// met and where they touch. Valid only during the moment's call; keep Refs, not this.
#include <string>
#include <vector>

#include "platform/core/Math.h"

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // from the other collider towards this one
    float separation = 0;
};

class Collision2D {
public:
    // The contacts are the physics module's own, read where they are: no copy per moment.
    Collision2D(Collider2D* other, Collider2D* self, Vec2 relativeVelocity, const std::vector<ContactPoint2D>& contacts)
        : other_(other), self_(self), relativeVelocity_(relativeVelocity), contacts_(&contacts) {}

    // The other collider and what it belongs to.
    Collider2D* collider() const { return other_; }
    Rigidbody2D* rigidbody() const;
    GameObject& gameObject() const;
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;
    // This side: the collider whose object is told.
    Collider2D* otherCollider() const { return self_; }
    Rigidbody2D* otherRigidbody() const;

    // The other body's velocity relative to this one, taken as they met (for the entry
    // moment) or after the step (stay, exit).
    Vec2 relativeVelocity() const { return relativeVelocity_; }
    const std::vector<ContactPoint2D>& contacts() const { return *contacts_; }
    int contactCount() const { return static_cast<int>(contacts_->size()); }

private:
    Collider2D* other_;
    Collider2D* self_;
    Vec2 relativeVelocity_;
    const std::vector<ContactPoint2D>* contacts_;
};
