#pragma once
// Base of the 2D shapes. A collider joins the nearest Rigidbody2D on its object or above it
// (placed by its own transform relative to that body); with no body above it, it is static
// where its transform is. The transform's world scale applies to the shape.
// A trigger reports OnTriggerEnter2D/Stay2D/Exit2D and pushes nothing; a solid collider
// reports OnCollisionEnter2D/Stay2D/Exit2D. Moments go to the behaviours of the collider's
// object and of its body's object.
#include <vector>

#include "platform/core/Math.h"
#include "platform/objects/Behaviour.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/reflect/TypeRegistry.h"

class b2Body;
class b2Fixture;
class PhysicsModule;
class Rigidbody2D;

struct ColliderBounds {
    Vec2 min, max;
    bool valid = false;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return valid && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Collider2D : public Behaviour {
public:
    Vec2 offset;
    bool isTrigger = false;
    // Lets an effector on this object act on what touches it.
    bool usedByEffector = false;
    // The surface (a physics material in short).
    float friction = 0.4f;
    float bounciness = 0;

    static void Describe(Description<Collider2D>& d);

    // Switching rebuilds the shape: what was touching reports exit, then enter of the new kind.
    void SetTrigger(bool trigger);
    void SetOffset(Vec2 o);

    // The body this collider is part of (null when static).
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the shape (invalid while disabled).
    ColliderBounds bounds() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // Touching another collider now (as of the last physics step).
    bool IsTouching(const Collider2D& other) const;
    // Part of the physics world now.
    bool isSimulating() const { return !fixtures_.empty(); }

    void OnEnable() override;
    void OnDisable() override;

    // The outline in the collider's own space. Empty when the values make no shape.
    virtual void GetShapes(ColliderShapes& out) const = 0;

protected:
    // True when the subtype's values differ from those the shape was built from, and marks
    // them built.
    virtual bool TakeGeometryChange() = 0;

private:
    friend class PhysicsModule;
    PhysicsModule* module_ = nullptr;
    Rigidbody2D* attached_ = nullptr;  // null: on its own static body
    b2Body* staticBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool registered_ = false;
    bool needsBuild_ = true;
    // Values the fixtures were built from.
    bool builtTrigger_ = false;
    Vec2 builtOffset_;
    float builtFriction_ = 0, builtBounciness_ = 0;
    // Collider space to body space (2x2 then translation), built with.
    float builtMap_[6] = {0, 0, 0, 0, 0, 0};
    // The behaviours told about this collider's contacts, and the components (with their
    // ids) they were found among, to know when to look again.
    std::vector<std::pair<const Component*, uint64_t>> receiverKey_;
    std::vector<Behaviour*> receivers_;
    // Whether anyone hears it, as found in the module's contact round heardRound_.
    uint64_t heardRound_ = 0;
    bool heard_ = false;
    // Pose of the static body as last taken from the transform.
    Vec2 staticPosition_;
    Quat staticRotation_;
    float staticAngle_ = 0;
};
