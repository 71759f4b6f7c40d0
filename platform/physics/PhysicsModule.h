#pragma once
// The 2D physics world of one runtime (Box2D underneath). Every physics step it brings the
// bodies and shapes up to date with the transforms and components, steps the world, writes
// the bodies' poses back to their transforms and then tells the behaviours about contacts.
// Box2D's callbacks only record; the moments run after the step, so a handler may create,
// move, re-parent or destroy objects.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Runtime.h"
#include "platform/core/KeptLists.h"
#include "platform/core/Math.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/Collision2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class Rigidbody2D;
class Collider2D;
class AreaEffector2D;
class ContactRecorder;
class Behaviour;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // of the ray's length
};

class PhysicsModule : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Physics;

    explicit PhysicsModule(Runtime& runtime);
    ~PhysicsModule() override;

    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g);
    // The physics step is the clock's fixed step.
    float stepLength() const { return runtime_.clock().fixedDeltaTime(); }
    void SetStepLength(float seconds) { runtime_.clock().SetFixedDeltaTime(seconds); }
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    void SetIterations(int velocity, int position);

    // Queries, on the world as it is now (moved transforms and new colliders included).
    // Results are in the order the colliders were created.
    Collider2D* OverlapPoint(Vec2 point, bool includeTriggers = true);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, bool includeTriggers = true);
    Collider2D* OverlapCircle(Vec2 center, float radius, bool includeTriggers = true);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, bool includeTriggers = true);
    Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees = 0, bool includeTriggers = true);
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees = 0, bool includeTriggers = true);
    // The nearest hit along the ray, or none.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f, bool includeTriggers = true);
    // Every hit, nearest first.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f, bool includeTriggers = true);

    // Brings bodies and shapes up to date with transforms and components now (every step and
    // every query does this first).
    void SyncTransforms();

    size_t bodyCount() const { return bodies_.size(); }
    size_t touchingPairCount() const { return pairs_.size(); }

    void OnPhysicsStep() override;
    // The old scene's colliders go without exit moments: nobody is left to care.
    void OnSceneUnloading() override { quietExits_ = true; }
    void OnFrameEnd() override { quietExits_ = false; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class AreaEffector2D;
    friend class ContactRecorder;

    // Two touching colliders; a has the lower id.
    struct Pair {
        uint64_t lo = 0, hi = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool trigger = false;
        b2Contact* contact = nullptr;  // only while the step's pairs are gathered
        uint32_t found = 0;            // the order it was found in, for sorting
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool SameAs(const Pair& o) const { return lo == o.lo && hi == o.hi; }
    };
    enum class Moment { Enter, Stay, Exit };
    struct PendingMoment;
    struct Impact {
        uint64_t lo, hi;
        Vec2 velocity;  // b's body relative to a's as they met
    };

    // Components tell the module about themselves.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddEffector(AreaEffector2D& e) { effectors_.push_back(&e); }
    void RemoveEffector(AreaEffector2D& e);

    void CreateBody(Rigidbody2D& rb);
    void ApplyBodySettings(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    void UpdateCollider(Collider2D& c);
    void BuildFixtures(Collider2D& c, b2Body* body, Vec2 relPos, float relAngle, Vec2 scale);
    void DestroyFixtures(Collider2D& c);
    void WakeOverlapping(Collider2D& c);
    void SyncBodyFromTransform(Rigidbody2D& rb);
    void WriteBodyToTransform(Rigidbody2D& rb);
    void ApplyEffectors();
    void GatherPairs(std::vector<Pair>& out);
    void AddKinematicTriggerPairs(std::vector<Pair>& out);
    void DispatchContacts();
    // Exit moments for everything c touches, at once (c is being switched off).
    void ExitAllPairsOf(Collider2D& c);
    // Both must be alive when called; they are the caller's, read again after each handler.
    void Deliver(Moment m, bool trigger, const Ref<Collider2D>& self, const Ref<Collider2D>& other, Vec2 relVel,
                 const std::vector<ContactPoint2D>& contacts);
    static bool HasReceivers(Collider2D& c);
    static const std::vector<Behaviour*>& Receivers(Collider2D& c);
    static bool IsAwake(const Collider2D& c);
    Rigidbody2D* ResolveBody(Collider2D& c) const;
    Vec2 RelativeVelocity(const Collider2D& a, const Collider2D& b) const;
    void RecordImpact(b2Contact* contact);

    std::vector<Collider2D*> Overlap(const void* b2shape, bool includeTriggers);

    Runtime& runtime_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> recorder_;
    Vec2 gravity_{0, -9.81f};
    int velocityIterations_ = 8, positionIterations_ = 3;
    std::vector<Rigidbody2D*> bodies_;
    // The objects of the bodies (each as often as it holds one), ordered by address only to
    // be searched.
    std::vector<const GameObject*> bodyObjects_;
    std::vector<Collider2D*> colliders_;
    std::vector<AreaEffector2D*> effectors_;
    std::vector<Pair> pairs_;     // touching after the last step, sorted by key
    KeptLists<std::pair<Ref<Collider2D>, bool>> exitLists_;  // ExitAllPairsOf's, by depth
    std::vector<Pair> scratch_;
    // The step's pairs in the order found, their keys as last sorted, and which of them
    // (by place in that order) make the sorted list.
    std::vector<Pair> found_;
    std::vector<std::pair<uint64_t, uint64_t>> foundKeys_;
    std::vector<uint32_t> sortedFound_;
    std::vector<Impact> impacts_;
    // Kept from step to step, so that a step allocates nothing once they have grown.
    struct Held;
    std::vector<Held> frozen_, moved_;
    std::vector<PendingMoment> moments_;
    // The receivers a delivery holds, one list per depth of deliveries from inside handlers.
    std::vector<std::vector<Ref<Behaviour>>> heldReceivers_;
    size_t deliveryDepth_ = 0;
    // Kept for the effectors' pushes.
    std::vector<Collider2D*> areas_;
    std::vector<b2Body*> pushed_;
    // Room to rebuild a collider's shapes in.
    ColliderShapes shapes_, pieces_;
    std::vector<Vec2> points_, pieceWork_;
    uint64_t dispatchRound_ = 0;
    bool stepping_ = false;
    bool quietExits_ = false;
};
