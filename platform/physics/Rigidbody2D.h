#pragma once
// A body the physics world moves: dynamic (forces, gravity, contacts), kinematic (moved by
// velocity or MovePosition, pushes dynamic bodies, is not pushed) or static. Colliders on this
// object and on objects below it (down to the next body) give it its shape.
// The body follows its transform when game code moves the transform, and writes its pose back
// to the transform after every physics step.
#include "platform/core/Math.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class b2Body;
class PhysicsModule;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
TOYCLAW_ENUM_NAMES(RigidbodyType2D, "Dynamic", "Kinematic", "Static")

enum class ForceMode2D { Force, Impulse };

// Bit flags for SetConstraints.
namespace RigidbodyConstraints2D {
constexpr int None = 0, FreezePositionX = 1, FreezePositionY = 2, FreezePosition = 3, FreezeRotation = 4,
              FreezeAll = 7;
}

class Rigidbody2D : public Behaviour {
public:
    // Scene-set values. Writing them at run time works too: the next step applies them; the
    // setters apply at once.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    bool freezePositionX = false, freezePositionY = false, freezeRotation = false;
    // Off: the body takes no part in the simulation (no contacts, no queries), but keeps its
    // velocity for when it is switched on again.
    bool simulated = true;

    static void Describe(Description<Rigidbody2D>& d);

    void SetBodyType(RigidbodyType2D t);
    void SetMass(float m);
    void SetLinearDrag(float d);
    void SetAngularDrag(float d);
    void SetGravityScale(float g);
    void SetSimulated(bool on);
    int constraints() const;
    void SetConstraints(int flags);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Force: acts over the next physics step (call it every step for a continuous push).
    // Impulse: changes the velocity at once by impulse / mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the point during the next step (kinematic bodies push what they meet).
    void MovePosition(Vec2 worldPosition);
    void MoveRotation(float degrees);

    // The body's own pose (world), which the transform follows.
    Vec2 position() const;
    float rotation() const;  // degrees
    Vec2 worldCenterOfMass() const;
    float inertia() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    // Part of the simulation now (simulated, enabled, object active).
    bool isSimulating() const;
    // The colliders that make up this body's shape.
    std::vector<Collider2D*> attachedColliders() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsModule;
    PhysicsModule* module_ = nullptr;
    b2Body* body_ = nullptr;
    // What the Box2D body was last given, to notice direct field writes.
    RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
    float appliedMass_ = -1, appliedLinearDrag_ = -1, appliedAngularDrag_ = -1, appliedGravity_ = -1;
    bool appliedFreezeRotation_ = false, appliedPinned_ = false, appliedEnabled_ = false;
    bool massDirty_ = true;
    // Pose last exchanged with the transform, as the transform reads it and as the body has
    // it (to notice moves made by game code, and moves made by the step). The transform's
    // angle is that of its rotation, worked out when first needed.
    Vec2 transformPosition_, bodyPosition_;
    Quat transformRotation_;
    float transformAngle_ = 0, bodyAngle_ = 0;  // radians
    bool transformAngleKnown_ = true;
    bool hasSync_ = false;
    // Pending MovePosition / MoveRotation for the next step.
    bool moveTarget_ = false, rotateTarget_ = false;
    Vec2 movePosition_;
    float moveAngle_ = 0;
    // Kept while there is no Box2D body yet.
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0;
};
