/*
 * Keeps a Box2D world in step with the game objects and reports contacts to their behaviours.
 * SyncTransforms() pushes settings, shapes and poses into the world; OnPhysicsStep() does that,
 * applies moves and effectors, steps, writes poses back and dispatches contacts. Values remembered
 * on the components show what has changed since the last sync. Touching colliders are held as
 * id-ordered pairs in pairs_, and comparing the new list with the old yields enter, stay and exit.
 * Handlers run after the world step and may destroy objects, so deliveries hold Refs. Queries sync
 * first and then read the same world.
 */
#include "platform/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PolygonPieces.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A rotation's turn about Z, in radians.
float AngleOf(const Quat& q) {
    // For a pure turn about Z the half angle is atan2(z, w): q = (0, 0, 0.7071, 0.7071) gives 2 *
    // 0.7854 = 1.5708, a quarter turn. Tilted rotations go through Euler angles.
    if (q.x == 0 && q.y == 0) return 2 * std::atan2(q.z, q.w);
    return q.EulerAngles().z * kDeg2Rad;
}

// The same rotation to the bit, and small enough that its angle is a number: then its angle
// is the one already taken, without working it out again.
bool SameRotation(const Quat& q, const Quat& known) {
    // memcmp finds equal NaN bits the same, so it is the size test that sends NaN and infinity
    // back to a fresh calculation.
    auto small = [](float v) { return std::fabs(v) <= 1e6f; };
    return std::memcmp(&q, &known, sizeof(Quat)) == 0 && small(q.x) && small(q.y) && small(q.z) && small(q.w);
}

using Map = std::array<float, 6>;  // x' = m0 x + m1 y + m4, y' = m2 x + m3 y + m5

Vec2 Apply(const Map& m, Vec2 p) { return {m[0] * p.x + m[1] * p.y + m[4], m[2] * p.x + m[3] * p.y + m[5]}; }

// Collider space to body space. Built from local values only, so a moving parent gives
// exactly the same map step after step.
Map MapToBody(const Transform& collider, const Transform* bodyTransform) {
    // With no body above, the static body carries the position and the turn, so just the world
    // scale is left for the shape.
    if (!bodyTransform) {
        Vec3 s = collider.lossyScale();
        return {s.x, 0, 0, s.y, 0, 0};
    }
    // Follows the origin and two unit points up to the body; their differences become the matrix
    // columns and the origin the translation. A child at (2, 0) with scale 1 under a body scaled
    // by 2 takes them to (4, 0), (6, 0) and (4, 2), giving {2, 0, 0, 2, 4, 0}.
    Vec3 o{0, 0, 0}, ex{1, 0, 0}, ey{0, 1, 0};
    for (const Transform* t = &collider; t && t != bodyTransform; t = t->parent()) {
        auto step = [t](Vec3 p) { return t->localPosition() + t->localRotation() * Vec3::Scale(t->localScale(), p); };
        o = step(o);
        ex = step(ex);
        ey = step(ey);
    }
    // A Box2D body has no scale of its own, so the body object's world scale is worked into the
    // points.
    Vec3 s = bodyTransform->lossyScale();
    o = Vec3::Scale(s, o);
    ex = Vec3::Scale(s, ex);
    ey = Vec3::Scale(s, ey);
    return {ex.x - o.x, ey.x - o.x, ex.y - o.y, ey.y - o.y, o.x, o.y};
}

b2BodyType B2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

bool IsPhysicsComponent(const Component* c) {
    return dynamic_cast<const Collider2D*>(c) || dynamic_cast<const Rigidbody2D*>(c) ||
           dynamic_cast<const AreaEffector2D*>(c);
}

// The objects told about a collider's contacts: its own, and its body's when different.
int ReceiverObjects(Collider2D& c, GameObject* out[2]) {
    int n = 0;
    out[n++] = &c.gameObject();
    if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) out[n++] = &rb->gameObject();
    return n;
}

}  // namespace

// Box2D calls this inside its step: it only notes how fast new contacts met.
class ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsModule& m) : module_(m) {}
    void BeginContact(b2Contact* contact) override { module_.RecordImpact(contact); }

private:
    PhysicsModule& module_;
};

// State of a body taken before the world step and put back after it, for frozen axes and finished
// moves. The bare rb pointer holds because no handler runs between filling these lists and reading
// them.
struct PhysicsModule::Held {
    Rigidbody2D* rb;
    b2Vec2 position;
    b2Vec2 velocity;
    float angularVelocity;
};

// One contact event, noted while the pair lists are compared and delivered afterwards. The Refs
// let the delivery notice that an earlier handler destroyed a collider.
struct PhysicsModule::PendingMoment {
    Moment moment;
    bool trigger;
    Ref<Collider2D> a, b;
    Vec2 relativeVelocity;                // b relative to a
    std::vector<ContactPoint2D> contacts;  // normals from a towards b
};

PhysicsModule::PhysicsModule(Runtime& runtime) : runtime_(runtime) {
    world_ = std::make_unique<b2World>(B(gravity_));
    recorder_ = std::make_unique<ContactRecorder>(*this);
    // The world keeps the listener as a plain pointer and does not own it, so recorder_ has to
    // stay alive until the destructor unhooks it.
    world_->SetContactListener(recorder_.get());
}

PhysicsModule::~PhysicsModule() {
    // Components outlive nothing here (objects go first), but be safe about stale pointers.
    for (auto* c : colliders_) {
        // The Box2D objects are freed along with world_, so the pointers are simply dropped. With
        // module_ null, a later OnDisable() of a collider skips its call into the module.
        c->fixtures_.clear();
        c->staticBody_ = nullptr;
        c->attached_ = nullptr;
        c->registered_ = false;
        c->module_ = nullptr;
    }
    for (auto* rb : bodies_) {
        rb->body_ = nullptr;
        rb->module_ = nullptr;
    }
    for (auto* e : effectors_) e->module_ = nullptr;
    world_->SetContactListener(nullptr);
}

void PhysicsModule::SetGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(B(g));
}

void PhysicsModule::SetIterations(int velocity, int position) {
    // At least one pass of each kind is run, whatever the caller asks for: SetIterations(0, 3)
    // stores 1 and 3.
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

// ---- bodies ----

void PhysicsModule::AddBody(Rigidbody2D& rb) {
    // A repeated call for a body that already exists just reapplies its settings.
    if (!rb.body_) {
        CreateBody(rb);
        bodies_.push_back(&rb);
        const GameObject* owner = &rb.gameObject();
        // The list stays sorted by address so that ResolveBody() can search it by halves.
        // std::less gives pointers a total order, which a bare < does not promise.
        bodyObjects_.insert(std::upper_bound(bodyObjects_.begin(), bodyObjects_.end(), owner, std::less<>()), owner);
        // Colliders below may have been static or on a body further up until now.
        for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
            if (c->registered_) c->needsBuild_ = true;
    }
    ApplyBodySettings(rb);
}

void PhysicsModule::CreateBody(Rigidbody2D& rb) {
    b2BodyDef def;
    def.type = B2Type(rb.bodyType);
    Vec2 p = rb.transform().position().xy();
    Quat q = rb.transform().rotation();
    float a = AngleOf(q);
    def.position = B(p);
    def.angle = a;
    def.linearVelocity = B(rb.pendingVelocity_);
    // The pending spin is in degrees per second and Box2D works in radians: 180 becomes 3.1416.
    def.angularVelocity = rb.pendingAngularVelocity_ * kDeg2Rad;
    // Starts switched off, matched by appliedEnabled_ below, so that ApplyBodySettings() brings
    // the body into the simulation after its damping and gravity have been set.
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.appliedType_ = rb.bodyType;
    rb.appliedEnabled_ = false;
    rb.appliedMass_ = rb.appliedLinearDrag_ = rb.appliedAngularDrag_ = rb.appliedGravity_ = -1;
    rb.appliedFreezeRotation_ = false;
    rb.massDirty_ = true;
    // Two poses are remembered. SyncBodyFromTransform() compares with the transform's to notice
    // moves by the game, and WriteBodyToTransform() with the body's to notice moves by the
    // simulation.
    rb.transformPosition_ = p;
    rb.transformRotation_ = q;
    rb.transformAngle_ = a;
    rb.transformAngleKnown_ = true;
    rb.bodyPosition_ = V(rb.body_->GetPosition());
    rb.bodyAngle_ = rb.body_->GetAngle();
    rb.hasSync_ = true;
}

void PhysicsModule::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // The fixtures go first: DestroyBody() would free them and leave stale pointers in fixtures_.
    // The colliders stay registered and find another body, or become static, at the next sync.
    for (Collider2D* c : colliders_)
        if (c->attached_ == &rb) {
            DestroyFixtures(*c);
            c->attached_ = nullptr;
            c->needsBuild_ = true;
        }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    // AddBody() inserts one entry per body, so an object holding two bodies is listed twice, and
    // this takes away one of the entries.
    bodyObjects_.erase(std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), &rb.gameObject(), std::less<>()));
}

void PhysicsModule::ApplyBodySettings(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    bool enabled = rb.simulated && rb.isActiveAndEnabled() && !rb.gameObject().destroyPending();
    if (rb.bodyType != rb.appliedType_) {
        // SetType() makes Box2D recompute the mass from the shapes, as SetFixedRotation() below
        // does too, so massDirty_ is set to have ApplyMass() put ours back.
        body->SetType(B2Type(rb.bodyType));
        rb.appliedType_ = rb.bodyType;
        rb.massDirty_ = true;
    }
    if (rb.freezeRotation != rb.appliedFreezeRotation_) {
        body->SetFixedRotation(rb.freezeRotation);
        rb.appliedFreezeRotation_ = rb.freezeRotation;
        rb.massDirty_ = true;
    }
    if (rb.linearDrag != rb.appliedLinearDrag_) {
        // Negative drag would speed the body up, so Box2D gets zero. The raw value is the one
        // remembered; storing the clamped one would make this test true on each sync.
        body->SetLinearDamping(std::max(0.0f, rb.linearDrag));
        rb.appliedLinearDrag_ = rb.linearDrag;
    }
    if (rb.angularDrag != rb.appliedAngularDrag_) {
        body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
        rb.appliedAngularDrag_ = rb.angularDrag;
    }
    if (rb.gravityScale != rb.appliedGravity_) {
        body->SetGravityScale(rb.gravityScale);
        rb.appliedGravity_ = rb.gravityScale;
    }
    // ApplyMass() gives a body pinned on both axes a far larger mass, so gaining or losing the
    // second frozen axis counts as a change of mass.
    if (rb.mass != rb.appliedMass_ || (rb.freezePositionX && rb.freezePositionY) != rb.appliedPinned_) rb.massDirty_ = true;
    if (enabled != rb.appliedEnabled_) {
        // The pose is brought up to date before switching on, so that the shapes do not enter the
        // world where the body used to be.
        if (enabled) SyncBodyFromTransform(rb);
        body->SetEnabled(enabled);
        rb.appliedEnabled_ = enabled;
    }
}

// The body weighs what `mass` says; its solid shapes give the centre and the inertia.
void PhysicsModule::ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    rb.appliedMass_ = rb.mass;
    rb.appliedPinned_ = rb.freezePositionX && rb.freezePositionY;
    b2Body* body = rb.body_;
    // massDirty_ is already cleared for static and kinematic bodies, which use no mass; a later
    // change of type sets it again.
    if (!body || body->GetType() != b2_dynamicBody) return;
    float area = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2MassData md;
        // With density 1, md.mass is the shape's area. md.I is taken about the body's origin,
        // which is also what SetMassData() expects.
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        center += md.mass * md.center;
        inertia += md.I;
    }
    b2MassData out;
    // The floor keeps a zero or negative mass away from Box2D, which would put a mass of 1 in its
    // place.
    out.mass = std::max(rb.mass, 1e-4f);
    if (area > 0) {
        out.center = (1.0f / area) * center;
        // For a given shape, inertia grows in proportion to mass: area 2, summed inertia 0.5 and
        // mass 3 give 0.5 * (3 / 2) = 0.75.
        out.I = inertia * (out.mass / area);
    } else {
        // No solid area, as with triggers or edges alone: the body is centred on its origin, and
        // zero inertia means that contacts and torques do not turn it.
        out.center.SetZero();
        out.I = 0;
    }
    // Pinned in place: what it meets should feel a wall, not a body that gives way and is put
    // back after the step.
    if (rb.appliedPinned_) {
        out.mass *= 1e6f;
        out.I *= 1e6f;
    }
    body->SetMassData(&out);
}

void PhysicsModule::SyncBodyFromTransform(Rigidbody2D& rb) {
    if (!rb.body_) return;
    Transform& t = rb.transform();
    Vec2 p = t.position().xy();
    Quat q = t.rotation();
    bool samePosition = rb.hasSync_ && p == rb.transformPosition_;
    // The usual way out for a transform nobody has touched; it costs two comparisons and no
    // trigonometry.
    if (samePosition && SameRotation(q, rb.transformRotation_)) return;
    float a = AngleOf(q);
    // WriteBodyToTransform() stores the rotation without its angle, so the old angle is worked out
    // here, when it is first needed.
    if (!rb.transformAngleKnown_) {
        rb.transformAngle_ = AngleOf(rb.transformRotation_);
        rb.transformAngleKnown_ = true;
    }
    if (samePosition && a == rb.transformAngle_) {
        // Another rotation with the same turn: nothing to tell the body.
        rb.transformRotation_ = q;
        rb.transformAngle_ = a;
        return;
    }
    // This places the body without changing its velocity. A sleeping body is woken so that it
    // reacts to its new surroundings.
    rb.body_->SetTransform(B(p), a);
    if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
    rb.transformPosition_ = p;
    rb.transformRotation_ = q;
    rb.transformAngle_ = a;
    // Read back from the body, so that WriteBodyToTransform() does not take this placement for
    // movement by the simulation.
    rb.bodyPosition_ = V(rb.body_->GetPosition());
    rb.bodyAngle_ = rb.body_->GetAngle();
    rb.hasSync_ = true;
}

void PhysicsModule::WriteBodyToTransform(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || !rb.appliedEnabled_ || body->GetType() == b2_staticBody) return;
    Vec2 p = V(body->GetPosition());
    float a = body->GetAngle();
    // A body that the step did not move leaves its transform untouched, along with whatever the
    // game has stored there.
    if (p == rb.bodyPosition_ && a == rb.bodyAngle_) return;
    Transform& t = rb.transform();
    if (p != rb.bodyPosition_) t.SetPosition({p.x, p.y, t.position().z});
    // The change in angle is applied in front of the current rotation, so a tilt about X or Y
    // survives. A body going from 0.5 to 0.6 radians turns the transform by about 5.73 degrees.
    if (a != rb.bodyAngle_) t.SetRotation(Quat::AngleAxis((a - rb.bodyAngle_) * kRad2Deg, {0, 0, 1}) * t.rotation());
    rb.bodyPosition_ = p;
    rb.bodyAngle_ = a;
    // As the transform reads back, so that rounding is not taken for a move by the game. The
    // angle is worked out only if the rotation changes before the next step.
    rb.transformPosition_ = t.position().xy();
    rb.transformRotation_ = t.rotation();
    rb.transformAngleKnown_ = false;
}

// ---- colliders ----

void PhysicsModule::AddCollider(Collider2D& c) {
    if (c.registered_) return;
    quietExits_ = false;  // the new scene is being made
    c.registered_ = true;
    c.needsBuild_ = true;
    // No fixtures are made here; UpdateCollider() builds them at the next sync because needsBuild_
    // is set.
    colliders_.push_back(&c);
}

void PhysicsModule::RemoveCollider(Collider2D& c) {
    if (!c.registered_) return;
    DestroyFixtures(c);
    if (c.staticBody_) {
        world_->DestroyBody(c.staticBody_);
        c.staticBody_ = nullptr;
    }
    c.attached_ = nullptr;
    c.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    // Exits are sent last, when the collider is out of colliders_ and has no fixtures, so a
    // handler that queries the world no longer finds it.
    ExitAllPairsOf(c);
}

void PhysicsModule::DestroyFixtures(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    // DestroyFixture() makes Box2D recompute the body's mass from the shapes that remain, so
    // ApplyMass() has to run again. This is checked before the list is cleared, since an empty
    // list means nothing was taken off the body.
    if (!c.fixtures_.empty() && c.attached_) c.attached_->massDirty_ = true;
    c.fixtures_.clear();
}

Rigidbody2D* PhysicsModule::ResolveBody(Collider2D& c) const {
    // A body on the collider's own object is always the nearest.
    if (c.attached_ && c.attached_->body_ && &c.attached_->gameObject() == &c.gameObject()) return c.attached_;
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        // Most objects above a collider hold no body: those are passed over without looking
        // at their components.
        if (!std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), &t->gameObject(), std::less<>())) continue;
        // A Rigidbody2D that has no Box2D body at the moment is passed over, and the search goes
        // on with the parents.
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->body_) return rb;
    }
    return nullptr;
}

// Brings one collider up to date in three stages: find its body, create or move a static body if
// there is none above, then rebuild the fixtures if something they were built from has changed. It
// runs for each registered collider on each sync, so an unchanged one leaves after the
// comparisons.
void PhysicsModule::UpdateCollider(Collider2D& c) {
    if (!c.registered_) return;
    Rigidbody2D* rb = ResolveBody(c);
    // The second half catches a collider that has no body above it and no static body yet, as on
    // its first update.
    if (rb != c.attached_ || (!rb && !c.staticBody_)) {
        DestroyFixtures(c);
        // The static body is destroyed after the fixtures on it, for the same reason as in
        // RemoveBody(). In the opposite case, losing a Rigidbody2D, a static body is created
        // further down.
        if (rb && c.staticBody_) {
            world_->DestroyBody(c.staticBody_);
            c.staticBody_ = nullptr;
        }
        c.attached_ = rb;
        c.needsBuild_ = true;
    }
    b2Body* body = nullptr;
    Transform& t = c.transform();
    if (rb) {
        body = rb->body_;
    } else {
        Vec2 p = t.position().xy();
        Quat q = t.rotation();
        if (!c.staticBody_) {
            float a = AngleOf(q);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B(p);
            def.angle = a;
            c.staticBody_ = world_->CreateBody(&def);
            c.staticPosition_ = p;
            c.staticRotation_ = q;
            c.staticAngle_ = a;
        } else if (p != c.staticPosition_ || !SameRotation(q, c.staticRotation_)) {
            float a = AngleOf(q);
            // A rotation can change and keep its turn about Z; then the stored values are
            // refreshed, but the body is not moved and nothing is woken.
            if (p != c.staticPosition_ || a != c.staticAngle_) {
                c.staticBody_->SetTransform(B(p), a);
                WakeOverlapping(c);
            }
            c.staticPosition_ = p;
            c.staticRotation_ = q;
            c.staticAngle_ = a;
        }
        body = c.staticBody_;
    }
    Map map = MapToBody(t, rb ? &rb->transform() : nullptr);
    // Called on its own because it also stores the new values: behind a short-circuiting || it
    // could be skipped, and the same change would cause a second rebuild on the next sync.
    bool changed = c.TakeGeometryChange();
    changed |= c.needsBuild_ || c.isTrigger != c.builtTrigger_ || c.offset != c.builtOffset_ ||
               c.friction != c.builtFriction_ || c.bounciness != c.builtBounciness_ ||
               !std::equal(map.begin(), map.end(), c.builtMap_);
    if (!changed) return;
    DestroyFixtures(c);
    // Noted as built before the shapes are known. A collider whose values make no shape is
    // therefore not tried again until one of them changes.
    c.needsBuild_ = false;
    c.builtTrigger_ = c.isTrigger;
    c.builtOffset_ = c.offset;
    c.builtFriction_ = c.friction;
    c.builtBounciness_ = c.bounciness;
    std::copy(map.begin(), map.end(), c.builtMap_);

    // shapes_, points_ and pieces_ are working lists of the module, refilled for each collider
    // that is rebuilt; nothing in them lasts beyond this call.
    ColliderShapes& shapes = shapes_;
    shapes.clear();
    c.GetShapes(shapes);
    b2FixtureDef fd;
    fd.friction = std::max(0.0f, c.friction);
    fd.restitution = std::max(0.0f, c.bounciness);
    fd.isSensor = c.isTrigger;
    fd.density = 1;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& s) {
        // CreateFixture() clones the shape, so a local shape can be passed by pointer. The fixture
        // itself belongs to the body; fixtures_ just refers to it.
        fd.shape = &s;
        c.fixtures_.push_back(body->CreateFixture(&fd));
    };
    // The lengths of the map's two columns are the stretch along each axis. A Box2D circle cannot
    // become an ellipse, so the larger is used: scale (2, 3) and radius 0.5 give 0.5 * 3 = 1.5.
    float scale = std::max(std::hypot(map[0], map[2]), std::hypot(map[1], map[3]));
    for (const ColliderShape& s : shapes) {
        std::vector<Vec2>& pts = points_;
        pts.clear();
        for (Vec2 p : s.points) pts.push_back(Apply(map, p));
        if (s.kind == ColliderShape::Kind::Circle) {
            if (pts.empty() || !(s.radius * scale > 0)) continue;
            b2CircleShape circle;
            circle.m_p = B(pts[0]);
            circle.m_radius = s.radius * scale;
            add(circle);
        } else if (s.kind == ColliderShape::Kind::Polygon) {
            pieces_.clear();
            // Box2D polygons are convex and have at most b2_maxPolygonVertices corners, so the
            // outline is cut into pieces first. The fixed array v below relies on that limit.
            PolygonPieces::Split(pts, b2_maxPolygonVertices, pieces_, pieceWork_);
            for (const ColliderShape& piece : pieces_) {
                b2Vec2 v[b2_maxPolygonVertices];
                for (size_t i = 0; i < piece.points.size(); ++i) v[i] = B(piece.points[i]);
                b2PolygonShape poly;
                poly.Set(v, static_cast<int32>(piece.points.size()));
                add(poly);
            }
        } else {
            for (size_t i = 1; i < pts.size(); ++i) {
                // Box2D treats lengths within its slop as nothing, so points that nearly coincide
                // make no edge.
                if (Vec2::Distance(pts[i - 1], pts[i]) <= b2_linearSlop) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(B(pts[i - 1]), B(pts[i]));
                add(edge);
            }
        }
    }
    // CreateFixture() recomputes the mass from the density given above, so the body's own mass has
    // to be applied again.
    if (rb) rb->massDirty_ = true;
    WakeOverlapping(c);
}

// Sleeping bodies do not look for new contacts: a shape that appears or moves over them
// (an effector switched on, ice turning solid) wakes them.
void PhysicsModule::WakeOverlapping(Collider2D& c) {
    struct Query : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            // The search is by bounding box, so a body that is close but not touching may be woken
            // as well. Static bodies do not sleep or wake in this sense and are passed over.
            if (b != self && b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } query;
    for (b2Fixture* f : c.fixtures_) {
        query.self = f->GetBody();
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            world_->QueryAABB(&query, box);
        }
    }
}

void PhysicsModule::SyncTransforms() {
    // Box2D locks the world during Step(), and bodies and fixtures cannot be created, moved or
    // destroyed then.
    if (stepping_) return;
    // The order matters. Settings come first, then the colliders, whose rebuilt fixtures mark
    // their body's mass as dirty, and then the masses, which need the final set of fixtures.
    for (Rigidbody2D* rb : bodies_) ApplyBodySettings(*rb);
    for (Collider2D* c : colliders_) UpdateCollider(*c);
    for (Rigidbody2D* rb : bodies_) {
        if (rb->massDirty_ || rb->mass != rb->appliedMass_) ApplyMass(*rb);
        SyncBodyFromTransform(*rb);  // switched-off bodies follow too, so they are there when switched on
    }
}

// ---- the step ----

void PhysicsModule::OnPhysicsStep() {
    // While this flag is set, ExitAllPairsOf() removes pairs without telling anyone; a step turns
    // the exits back on.
    quietExits_ = false;
    SyncTransforms();
    float dt = stepLength();

    std::vector<Held>& frozen = frozen_;
    std::vector<Held>& moved = moved_;
    frozen.clear();
    moved.clear();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!rb->appliedEnabled_) {
            // Move targets on a switched-off body are dropped, not kept for when it is switched on
            // again.
            rb->moveTarget_ = rb->rotateTarget_ = false;
            continue;
        }
        if (body->GetType() == b2_dynamicBody && (rb->freezePositionX || rb->freezePositionY)) {
            // Speed along a frozen axis is cleared before the step as well, so that the body does
            // not carry it into its contacts. The position is noted for the correction afterwards.
            b2Vec2 v = body->GetLinearVelocity();
            if (rb->freezePositionX) v.x = 0;
            if (rb->freezePositionY) v.y = 0;
            body->SetLinearVelocity(v);
            frozen.push_back({rb, body->GetPosition(), v, 0});
        }
        if (rb->moveTarget_ || rb->rotateTarget_) {
            // A move becomes the velocity that covers the distance in one step, so the body meets
            // things on its way instead of jumping. With dt 0.02 and a target 0.1 away the speed
            // is 5. The earlier velocities are kept and restored after the step.
            moved.push_back({rb, body->GetPosition(), body->GetLinearVelocity(), body->GetAngularVelocity()});
            if (rb->moveTarget_) body->SetLinearVelocity((1.0f / dt) * (B(rb->movePosition_) - body->GetPosition()));
            // moveAngle_ is in radians here, like GetAngle(), and is not wrapped: from 0.1 to 6.2
            // the body turns the long way, by 6.1.
            if (rb->rotateTarget_) body->SetAngularVelocity((rb->moveAngle_ - body->GetAngle()) / dt);
            body->SetAwake(true);
        }
    }
    // This uses the pairs gathered at the end of the previous step, so a body that enters an area
    // is first pushed in the step after.
    ApplyEffectors();

    stepping_ = true;
    world_->Step(dt, velocityIterations_, positionIterations_);
    stepping_ = false;

    // Moves are ended before the frozen axes are handled. A body in both lists thus gets its old
    // velocity back first, and the frozen components are then cleared from it.
    for (const Held& h : moved) {
        Rigidbody2D* rb = h.rb;
        if (rb->moveTarget_) rb->body_->SetLinearVelocity(h.velocity);
        if (rb->rotateTarget_) rb->body_->SetAngularVelocity(h.angularVelocity);
        rb->moveTarget_ = rb->rotateTarget_ = false;
    }
    // Frozen axes: whatever the contacts did along them is undone.
    for (const Held& h : frozen) {
        b2Body* body = h.rb->body_;
        b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
        if (h.rb->freezePositionX) { p.x = h.position.x; v.x = 0; }
        if (h.rb->freezePositionY) { p.y = h.position.y; v.y = 0; }
        if (p != body->GetPosition()) body->SetTransform(p, body->GetAngle());
        body->SetLinearVelocity(v);
    }
    // Transforms are written before contacts are dispatched, so handlers see the poses that this
    // step produced.
    for (Rigidbody2D* rb : bodies_) WriteBodyToTransform(*rb);
    DispatchContacts();
}

void PhysicsModule::ApplyEffectors() {
    if (effectors_.empty()) return;
    float dt = stepLength();
    std::vector<b2Body*>& pushed = pushed_;
    std::vector<Collider2D*>& areas = areas_;
    for (AreaEffector2D* e : effectors_) {
        if (!e->isActiveAndEnabled()) continue;
        Vec2 force = e->forceDirection() * e->forceMagnitude;
        pushed.clear();
        areas.clear();
        e->gameObject().AppendComponents(areas);
        for (Collider2D* area : areas) {
            if (!area->usedByEffector || !area->isSimulating()) continue;
            for (const Pair& p : pairs_) {
                Collider2D* other = p.a == area ? p.b : p.b == area ? p.a : nullptr;
                if (!other) continue;
                Rigidbody2D* rb = other->attached_;
                if (!rb || !rb->body_ || !rb->appliedEnabled_ || rb->body_->GetType() != b2_dynamicBody) continue;
                b2Body* body = rb->body_;
                // A body may touch the area with several colliders, or touch several areas of the
                // same effector; it is still pushed and slowed once per effector and step.
                if (std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
                pushed.push_back(body);
                // The second argument wakes a sleeping body, for which Box2D would otherwise
                // ignore the force.
                body->ApplyForceToCenter(B(force), true);
                // Dividing instead of subtracting keeps the direction however large the drag is.
                // With dt 0.02 and drag 5 the divisor is 1.1, so a speed of 11 falls to 10.
                if (e->drag > 0) body->SetLinearVelocity((1.0f / (1.0f + dt * e->drag)) * body->GetLinearVelocity());
                if (e->angularDrag > 0)
                    body->SetAngularVelocity(body->GetAngularVelocity() / (1.0f + dt * e->angularDrag));
            }
        }
    }
}

void PhysicsModule::RemoveEffector(AreaEffector2D& e) {
    effectors_.erase(std::remove(effectors_.begin(), effectors_.end(), &e), effectors_.end());
}

// ---- contacts ----

void PhysicsModule::RecordImpact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    // Sensor contacts have no manifold points, so A's centre of mass stands in for the meeting
    // point. The place matters for a spinning body, whose surface moves at a different speed from
    // its centre.
    b2Vec2 at = ba->GetWorldCenter();
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        at = wm.points[0];
    }
    // Taken from BeginContact(), before the solver has answered this contact, so it is the speed
    // of approach and not what is left after a bounce.
    Vec2 rel = V(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
    if (a->instanceId() > b->instanceId()) {
        std::swap(a, b);
        // The value is b relative to a, so swapping the two reverses its sign.
        rel = -rel;
    }
    // Colliders made of several fixtures can begin several contacts in one step; the first one
    // recorded speaks for the pair.
    for (const Impact& i : impacts_)
        if (i.lo == a->instanceId() && i.hi == b->instanceId()) return;
    impacts_.push_back({a->instanceId(), b->instanceId(), rel});
}

bool PhysicsModule::IsAwake(const Collider2D& c) {
    if (c.fixtures_.empty()) return false;
    // A collider's fixtures sit on one body, so the first answers for them all. Static bodies
    // count as not awake; otherwise a body asleep on the ground would go on getting stay moments.
    const b2Body* body = c.fixtures_.front()->GetBody();
    return body->GetType() != b2_staticBody && body->IsAwake();
}

Vec2 PhysicsModule::RelativeVelocity(const Collider2D& a, const Collider2D& b) const {
    auto vel = [](const Collider2D& c) {
        // This is the speed of the centre of mass, unlike the speed at the contact point in
        // RecordImpact(). A collider without fixtures counts as standing still.
        return c.fixtures_.empty() ? Vec2{} : V(c.fixtures_.front()->GetBody()->GetLinearVelocity());
    };
    return vel(b) - vel(a);
}

void PhysicsModule::GatherPairs(std::vector<Pair>& out) {
    std::vector<Pair>& found = found_;
    found.clear();
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D also lists contacts whose bounding boxes overlap while the shapes are apart, so
        // touching has to be asked for.
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) continue;
        // Putting the smaller id first gives a pair one key whichever way Box2D orders its
        // fixtures: ids 9 and 4 become lo 4, hi 9.
        if (a->instanceId() > b->instanceId()) std::swap(a, b);
        found.push_back({a->instanceId(), b->instanceId(), a, b, fa->IsSensor() || fb->IsSensor(), contact});
    }
    AddKinematicTriggerPairs(found);
    // The position in found_ breaks ties in the sort below and is what sortedFound_ remembers.
    for (size_t i = 0; i < found.size(); ++i) found[i].found = static_cast<uint32_t>(i);
    // Box2D keeps its contacts in the same order from step to step: the same keys found in
    // the same order as last step sort the same way, so last step's order is taken again.
    bool same = found.size() == foundKeys_.size();
    for (size_t i = 0; same && i < found.size(); ++i)
        same = found[i].lo == foundKeys_[i].first && found[i].hi == foundKeys_[i].second;
    out.clear();
    if (same) {
        // The remembered positions pick from this step's found_, so trigger flags and contact
        // pointers are fresh and just the order is reused.
        for (uint32_t k : sortedFound_) out.push_back(found[k]);
        return;
    }
    // Sorted by key, in found order within a key (the first is kept), as a stable sort would,
    // but without the stable sort's buffer every step.
    out = found;
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x < y || (!(y < x) && x.found < y.found); });
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }), out.end());
    foundKeys_.clear();
    for (const Pair& p : found) foundKeys_.emplace_back(p.lo, p.hi);
    sortedFound_.clear();
    // Keys found as (4, 9), (1, 2), (4, 9) leave the positions 1, 0 here: sorted, with the later
    // repeat dropped.
    for (const Pair& p : out) sortedFound_.push_back(p.found);
}

// Box2D makes no contacts unless a dynamic body takes part; a trigger still notices a
// kinematic body (or a kinematic trigger a static collider), so those are found here.
void PhysicsModule::AddKinematicTriggerPairs(std::vector<Pair>& out) {
    struct Query : b2QueryCallback {
        b2Fixture* self = nullptr;
        int32 child = 0;
        std::vector<Pair>* out = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ob = other->GetBody();
            // Dynamic bodies are left to Box2D's own contact list, which GatherPairs() has already
            // read.
            if (ob == self->GetBody() || ob->GetType() == b2_dynamicBody) return true;
            if (!self->IsSensor() && !other->IsSensor()) return true;
            for (int32 j = 0; j < other->GetShape()->GetChildCount(); ++j) {
                if (!b2TestOverlap(self->GetShape(), child, other->GetShape(), j, self->GetBody()->GetTransform(),
                                   ob->GetTransform()))
                    continue;
                Collider2D* a = ColliderOf(self);
                Collider2D* b = ColliderOf(other);
                if (!a || !b || a == b) return true;
                if (a->instanceId() > b->instanceId()) std::swap(a, b);
                // No Box2D contact stands behind such a pair, hence the null pointer. Two
                // kinematic bodies find each other once from each side; GatherPairs() removes the
                // repeat.
                out->push_back({a->instanceId(), b->instanceId(), a, b, true, nullptr});
                // One overlapping child is enough for the pair, and true carries the query on to
                // the next fixture.
                return true;
            }
            return true;
        }
    } query;
    query.out = &out;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || !rb->appliedEnabled_ || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            query.self = f;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                query.child = i;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
                world_->QueryAABB(&query, box);
            }
        }
    }
}

// The behaviours of the collider's object and of its body's object, found once and looked
// up again only when the components there change.
const std::vector<Behaviour*>& PhysicsModule::Receivers(Collider2D& c) {
    GameObject* objects[2];
    int n = ReceiverObjects(c, objects);
    size_t k = 0;
    bool same = true;
    for (int i = 0; i < n && same; ++i)
        for (auto& comp : objects[i]->components()) {
            // Ids are compared as well as addresses, because a new component may be given the
            // address of a destroyed one.
            if (k >= c.receiverKey_.size() || c.receiverKey_[k].first != comp.get() ||
                c.receiverKey_[k].second != comp->instanceId()) {
                same = false;
                break;
            }
            ++k;
        }
    // If k stops short of the key's length, components have gone from the end of the list and the
    // key is out of date.
    if (same && k == c.receiverKey_.size()) return c.receivers_;
    c.receiverKey_.clear();
    c.receivers_.clear();
    for (int i = 0; i < n; ++i)
        for (auto& comp : objects[i]->components()) {
            c.receiverKey_.emplace_back(comp.get(), comp->instanceId());
            // Physics components take part in the key but are not told about contacts, so an
            // object holding nothing else has no receivers.
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !IsPhysicsComponent(b)) c.receivers_.push_back(b);
        }
    return c.receivers_;
}

bool PhysicsModule::HasReceivers(Collider2D& c) {
    // Whether an object is active is asked anew here, since Receivers() caches the list of
    // behaviours and not their state.
    for (Behaviour* b : Receivers(c))
        if (b->gameObject().activeInHierarchy() && !b->gameObject().destroyPending()) return true;
    return false;
}

// Contact moments go to every behaviour of the collider's object and of its body's object,
// enabled or not (so a handler can switch a behaviour on in answer to a contact), while
// the object is active and not being destroyed.
void PhysicsModule::Deliver(Moment m, bool trigger, const Ref<Collider2D>& selfRef, const Ref<Collider2D>& otherRef,
                            Vec2 relVel, const std::vector<ContactPoint2D>& contacts) {
    // Both Refs must be live on entry, which the callers check first. They are tested again before
    // each handler call, since the references taken here do not notice a destruction.
    Collider2D& self = *selfRef;
    Collider2D& other = *otherRef;
    const std::vector<Behaviour*>& found = Receivers(self);
    if (found.empty()) return;
    // Handlers may destroy anything, this list included: the receivers are held by reference,
    // in a list kept for each depth of deliveries made from inside handlers.
    const size_t depth = deliveryDepth_++;
    if (depth == heldReceivers_.size()) heldReceivers_.emplace_back();
    for (Behaviour* b : found) heldReceivers_[depth].emplace_back(b);
    // The size is taken now because found belongs to the collider, and a handler may change or
    // destroy that list.
    const size_t count = found.size();
    std::optional<Collision2D> collision;
    if (!trigger) collision.emplace(&other, &self, relVel, contacts);
    for (size_t i = 0; i < count; ++i) {
        // heldReceivers_ is indexed anew for each receiver: a nested delivery may grow the outer
        // list and move the inner ones, which would leave a saved reference stale.
        Behaviour* b = heldReceivers_[depth][i].get();
        if (!b || !selfRef || !otherRef) continue;
        if (!b->gameObject().activeInHierarchy() || b->gameObject().destroyPending()) continue;
        if (trigger) {
            if (m == Moment::Enter) b->OnTriggerEnter2D(other);
            else if (m == Moment::Stay) b->OnTriggerStay2D(other);
            else b->OnTriggerExit2D(other);
        } else {
            if (m == Moment::Enter) b->OnCollisionEnter2D(*collision);
            else if (m == Moment::Stay) b->OnCollisionStay2D(*collision);
            else b->OnCollisionExit2D(*collision);
        }
    }
    // The Refs are let go but the inner list stays for the next delivery at this depth. Lowering
    // the depth afterwards pairs with the increment above.
    heldReceivers_[depth].clear();
    --deliveryDepth_;
}

// Works in two passes. The first walks the old and new pair lists side by side and notes the
// moments; the second runs the handlers. The lists are swapped in between, so that handlers which
// add, remove or disable colliders do not disturb the comparison.
void PhysicsModule::DispatchContacts() {
    GatherPairs(scratch_);
    // The list of the last step, reused with its contact lists (a handler that steps again
    // would get a fresh one).
    std::vector<PendingMoment> moments = std::move(moments_);
    size_t count = 0;
    // No handler runs until every moment is noted, so whether a collider is heard is looked
    // up once per collider, not once per pair.
    const uint64_t round = ++dispatchRound_;
    auto heard = [round](Collider2D& c) {
        if (c.heardRound_ != round) {
            c.heardRound_ = round;
            c.heard_ = HasReceivers(c);
        }
        return c.heard_;
    };
    auto note = [&](Moment m, const Pair& p, bool trigger, bool withContact) {
        // A pair that nobody listens to is dropped here, before any contact points are computed.
        if (!heard(*p.a) && !heard(*p.b)) return;
        if (count == moments.size()) moments.emplace_back();
        // Entries are reused together with their contact storage, so count, not moments.size(),
        // tells how many belong to this step.
        PendingMoment& pm = moments[count++];
        pm.moment = m;
        pm.trigger = trigger;
        pm.a = Ref<Collider2D>(p.a);
        pm.b = Ref<Collider2D>(p.b);
        pm.contacts.clear();
        pm.relativeVelocity = RelativeVelocity(*p.a, *p.b);
        // The velocity just computed is the one after the solver. For an entry, the impact
        // recorded inside the step replaces it; pairs without one, such as kinematic triggers,
        // keep the current velocity.
        if (m == Moment::Enter)
            for (const Impact& i : impacts_)
                if (i.lo == p.lo && i.hi == p.hi) pm.relativeVelocity = i.velocity;
        if (withContact && !trigger && p.contact && p.contact->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            p.contact->GetWorldManifold(&wm);
            // Box2D's normal points from its fixture A to B; ours from a to b.
            float sign = ColliderOf(p.contact->GetFixtureA()) == p.a ? 1.0f : -1.0f;
            for (int32 i = 0; i < p.contact->GetManifold()->pointCount; ++i)
                pm.contacts.push_back({V(wm.points[i]), V(wm.normal) * sign, wm.separations[i]});
        }
    };
    size_t i = 0, j = 0;
    // A merge of two lists sorted by key. Old (1, 2), (3, 4) against new (3, 4), (5, 6) gives an
    // exit for (1, 2), a stay for (3, 4) if either side is awake, and an enter for (5, 6).
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
            // The colliders in an old pair can still be used, because RemoveCollider() takes a
            // collider's pairs out of the list through ExitAllPairsOf().
            note(Moment::Exit, pairs_[i], pairs_[i].trigger, false);
            ++i;
        } else if (i == pairs_.size() || scratch_[j] < pairs_[i]) {
            note(Moment::Enter, scratch_[j], scratch_[j].trigger, true);
            ++j;
        } else {
            const Pair& before = pairs_[i];
            const Pair& now = scratch_[j];
            // A collider switched between solid and trigger ends the old kind of contact and
            // begins the new one within the same dispatch.
            if (before.trigger != now.trigger) {
                note(Moment::Exit, before, before.trigger, false);
                note(Moment::Enter, now, now.trigger, true);
            } else if (IsAwake(*now.a) || IsAwake(*now.b)) {
                note(Moment::Stay, now, now.trigger, true);
            }
            ++i;
            ++j;
        }
    }
    // The new list is in place before handlers run, so IsTouching() answers for this step, and
    // disabling a collider removes its pairs from the current list.
    pairs_.swap(scratch_);
    // Box2D may free a contact before the next step, so the pointer is dropped now that the points
    // have been copied.
    for (Pair& p : pairs_) p.contact = nullptr;
    impacts_.clear();

    for (size_t k = 0; k < count; ++k) {
        PendingMoment& pm = moments[k];
        Collider2D* a = pm.a.get();
        Collider2D* b = pm.b.get();
        if (!a || !b) continue;
        // A collider switched off by an earlier handler has had its exits already.
        if (pm.moment != Moment::Exit && (!a->registered_ || !b->registered_)) continue;
        // Normals point towards the collider told: b first, then a.
        Deliver(pm.moment, pm.trigger, pm.b, pm.a, -pm.relativeVelocity, pm.contacts);
        // The first delivery may have destroyed or disabled either collider, so both are looked up
        // again before the second side is told.
        a = pm.a.get();
        b = pm.b.get();
        if (!a || !b) continue;
        if (pm.moment != Moment::Exit && (!a->registered_ || !b->registered_)) continue;
        for (auto& cp : pm.contacts) cp.normal = -cp.normal;
        Deliver(pm.moment, pm.trigger, pm.a, pm.b, pm.relativeVelocity, pm.contacts);
    }
    // The kept list should not hold on to colliders until the next dispatch; its storage is what
    // gets reused.
    for (size_t k = 0; k < count; ++k) moments[k].a = moments[k].b = nullptr;
    moments_ = std::move(moments);
}

void PhysicsModule::ExitAllPairsOf(Collider2D& c) {
    auto lease = exitLists_.Borrow();  // an exit handler may deactivate another collider
    std::vector<std::pair<Ref<Collider2D>, bool>>& others = *lease;
    // Pairs that remain are moved forward in their old order, because the merge in
    // DispatchContacts() needs pairs_ sorted.
    auto keep = pairs_.begin();
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
        if (it->a == &c || it->b == &c) {
            others.emplace_back(Ref<Collider2D>(it->a == &c ? it->b : it->a), it->trigger);
        } else {
            *keep++ = *it;
        }
    }
    // pairs_ is complete again before the first handler runs, since a handler may lead back into
    // this method for another collider.
    pairs_.erase(keep, pairs_.end());
    if (quietExits_) return;
    Ref<Collider2D> self(c);
    for (auto& [other, trigger] : others) {
        if (!self || !other) continue;
        // This is the other collider relative to c. After RemoveCollider() c has no fixtures and
        // counts as still, so if the other moves at (3, 0), it is told (-3, 0) and c is told (3,
        // 0).
        Vec2 rel = RelativeVelocity(c, *other);
        Deliver(Moment::Exit, trigger, other, self, -rel, {});
        if (!self || !other) continue;
        Deliver(Moment::Exit, trigger, self, other, rel, {});
    }
}

// ---- queries ----

std::vector<Collider2D*> PhysicsModule::Overlap(const void* shapePtr, bool includeTriggers) {
    // The pointer must be to a Box2D shape already given in world coordinates, which is why it is
    // tested with the identity transform. Just its first child is used.
    const b2Shape* shape = static_cast<const b2Shape*>(shapePtr);
    SyncTransforms();
    struct Query : b2QueryCallback {
        const b2Shape* shape;
        bool triggers;
        b2Transform identity;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (!triggers && f->IsSensor()) return true;
            Collider2D* c = ColliderOf(f);
            // A collider built from several fixtures is listed once.
            if (!c || std::find(found.begin(), found.end(), c) != found.end()) return true;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                if (b2TestOverlap(shape, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) {
                    found.push_back(c);
                    break;
                }
            return true;
        }
    } query;
    query.shape = shape;
    query.triggers = includeTriggers;
    query.identity.SetIdentity();
    b2AABB box;
    shape->ComputeAABB(&box, query.identity, 0);
    world_->QueryAABB(&query, box);
    // Sorting by instance id makes the order independent of Box2D's tree; OverlapCircle() and
    // OverlapBox() therefore return the match with the smallest id.
    std::sort(query.found.begin(), query.found.end(),
              [](Collider2D* x, Collider2D* y) { return x->instanceId() < y->instanceId(); });
    return query.found;
}

std::vector<Collider2D*> PhysicsModule::OverlapPointAll(Vec2 point, bool includeTriggers) {
    SyncTransforms();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        bool triggers;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (!triggers && f->IsSensor()) return true;
            Collider2D* c = ColliderOf(f);
            // TestPoint() is false for edges, which have no inside, so an EdgeCollider2D is not
            // found by a point.
            if (c && f->TestPoint(p) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return true;
        }
    } query;
    query.p = B(point);
    query.triggers = includeTriggers;
    b2AABB box;
    // The small box just collects candidates from Box2D's tree; TestPoint() then decides with the
    // exact point.
    box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
    world_->QueryAABB(&query, box);
    std::sort(query.found.begin(), query.found.end(),
              [](Collider2D* x, Collider2D* y) { return x->instanceId() < y->instanceId(); });
    return query.found;
}

Collider2D* PhysicsModule::OverlapPoint(Vec2 point, bool includeTriggers) {
    auto all = OverlapPointAll(point, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsModule::OverlapCircleAll(Vec2 center, float radius, bool includeTriggers) {
    // A zero, negative or NaN radius falls back to asking about the centre point.
    if (!(radius > 0)) return OverlapPointAll(center, includeTriggers);
    b2CircleShape circle;
    circle.m_p = B(center);
    circle.m_radius = radius;
    return Overlap(&circle, includeTriggers);
}

Collider2D* PhysicsModule::OverlapCircle(Vec2 center, float radius, bool includeTriggers) {
    auto all = OverlapCircleAll(center, radius, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsModule::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, bool includeTriggers) {
    if (!(size.x > 0) || !(size.y > 0)) return OverlapPointAll(center, includeTriggers);
    b2PolygonShape box;
    // SetAsBox() takes half sizes: a size of (2, 4) is passed as 1 and 2.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f, B(center), angleDegrees * kDeg2Rad);
    return Overlap(&box, includeTriggers);
}

Collider2D* PhysicsModule::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, bool includeTriggers) {
    auto all = OverlapBoxAll(center, size, angleDegrees, includeTriggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> PhysicsModule::RaycastAll(Vec2 origin, Vec2 direction, float distance, bool includeTriggers) {
    std::vector<RaycastHit2D> hits;
    Vec2 dir = direction.Normalized();
    // A ray needs a direction and a length. Without them the result is empty, and the world is not
    // synced.
    if (dir == Vec2{} || !(distance > 0)) return hits;
    SyncTransforms();
    struct Cast : b2RayCastCallback {
        bool triggers;
        float length;
        std::vector<RaycastHit2D>* hits;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            // Returning -1 makes Box2D ignore this fixture and go on. The 1 returned below goes on
            // without shortening the ray, so colliders behind the first are found too.
            if (!triggers && f->IsSensor()) return -1;
            Collider2D* c = ColliderOf(f);
            if (!c) return -1;
            for (auto& h : *hits)
                if (h.collider == c) {
                    // Box2D reports fixtures in no set order, so a later one of the same collider
                    // may be nearer and replaces the hit. Fraction 0.25 on a ray of length 8 is a
                    // distance of 2.
                    if (fraction < h.fraction) h = {c, V(point), V(normal), fraction * length, fraction};
                    return 1;
                }
            hits->push_back({c, V(point), V(normal), fraction * length, fraction});
            return 1;
        }
    } cast;
    cast.triggers = includeTriggers;
    cast.length = distance;
    cast.hits = &hits;
    world_->RayCast(&cast, B(origin), B(origin + dir * distance));
    // Nearest first, with equal fractions settled by instance id so that the order repeats from
    // run to run for the same ids.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->instanceId() < y.collider->instanceId();
    });
    return hits;
}

std::optional<RaycastHit2D> PhysicsModule::Raycast(Vec2 origin, Vec2 direction, float distance, bool includeTriggers) {
    // The whole ray is cast and the first of the sorted hits is the nearest, so this costs as much
    // as RaycastAll().
    auto all = RaycastAll(origin, direction, distance, includeTriggers);
    if (all.empty()) return std::nullopt;
    return all.front();
}
