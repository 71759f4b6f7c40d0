/*
 * Gives game code a handle on a Box2D body that PhysicsModule looks after. OnEnable registers the
 * component, OnDisable only has its settings applied again, and OnDestroy takes it out. Most
 * setters write a field and let the module pass it on, while velocities go straight to the body,
 * or into pending values as long as there is none. Angles are degrees for callers and radians for
 * Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsModule.h"

TOYCLAW_REGISTER(Rigidbody2D);

void Rigidbody2D::Describe(Description<Rigidbody2D>& d) {
    d.Field("bodyType", &Rigidbody2D::bodyType);
    d.Field("mass", &Rigidbody2D::mass);
    d.Field("linearDrag", &Rigidbody2D::linearDrag);
    d.Field("angularDrag", &Rigidbody2D::angularDrag);
    d.Field("gravityScale", &Rigidbody2D::gravityScale);
    d.Field("freezePositionX", &Rigidbody2D::freezePositionX);
    d.Field("freezePositionY", &Rigidbody2D::freezePositionY);
    d.Field("freezeRotation", &Rigidbody2D::freezeRotation);
    d.Field("simulated", &Rigidbody2D::simulated);
    d.Operation("Sleep", &Rigidbody2D::Sleep);
    d.Operation("WakeUp", &Rigidbody2D::WakeUp);
    d.Operation("SetSimulated", &Rigidbody2D::SetSimulated);
}

void Rigidbody2D::OnEnable() {
    module_ = &runtime().Module<PhysicsModule>();
    // OnDisable does not remove the body, so enabling again makes this call for a component the
    // module was already given.
    module_->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // module_ stays set while disabled, so setters and attachedColliders still reach the module.
    if (module_) module_->ApplyBodySettings(*this);
}

void Rigidbody2D::OnDestroy() {
    if (module_) module_->RemoveBody(*this);
}


void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    bodyType = t;
    if (module_) module_->ApplyBodySettings(*this);
}
void Rigidbody2D::SetMass(float m) { mass = m; }
void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag = d;
    if (module_) module_->ApplyBodySettings(*this);
}
void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag = d;
    if (module_) module_->ApplyBodySettings(*this);
}
void Rigidbody2D::SetGravityScale(float g) {
    gravityScale = g;
    if (module_) module_->ApplyBodySettings(*this);
}
void Rigidbody2D::SetSimulated(bool on) {
    simulated = on;
    if (module_) module_->ApplyBodySettings(*this);
}

int Rigidbody2D::constraints() const {
    // The flags are separate bits: position X and rotation frozen give 1 | 4 = 5.
    return (freezePositionX ? RigidbodyConstraints2D::FreezePositionX : 0) |
           (freezePositionY ? RigidbodyConstraints2D::FreezePositionY : 0) |
           (freezeRotation ? RigidbodyConstraints2D::FreezeRotation : 0);
}

// Replaces the whole set: a flag left out is unfrozen, so passing 3 freezes both axes and frees
// the rotation.
void Rigidbody2D::SetConstraints(int flags) {
    freezePositionX = flags & RigidbodyConstraints2D::FreezePositionX;
    freezePositionY = flags & RigidbodyConstraints2D::FreezePositionY;
    freezeRotation = flags & RigidbodyConstraints2D::FreezeRotation;
    if (!body_) return;
    // What was moving along a frozen axis stops now, not one step later.
    b2Vec2 v = body_->GetLinearVelocity();
    if (freezePositionX) v.x = 0;
    if (freezePositionY) v.y = 0;
    body_->SetLinearVelocity(v);
    // A body exists only with a module here, so module_ is used on the strength of the body_ test
    // above.
    module_->ApplyBodySettings(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!body_) {
        // Kept as given, frozen axes included, and velocity() returns it unchanged until there is
        // a body.
        pendingVelocity_ = v;
        return;
    }
    if (freezePositionX) v.x = 0;
    if (freezePositionY) v.y = 0;
    body_->SetLinearVelocity({v.x, v.y});
    // Tested after the frozen axes are zeroed: (3, 0) with X frozen becomes zero and leaves a
    // sleeping body asleep.
    if (v != Vec2{}) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!body_) {
        pendingAngularVelocity_ = degreesPerSecond;
        return;
    }
    // Converts to radians, so 180 reaches Box2D as about 3.14, and angularVelocity() converts
    // back.
    body_->SetAngularVelocity(freezeRotation ? 0 : degreesPerSecond * kDeg2Rad);
    if (degreesPerSecond != 0) body_->SetAwake(true);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Without a body the push is dropped, not kept for later as a velocity is.
    if (!body_) return;
    if (mode == ForceMode2D::Force) {
        // Box2D only adds this to a sum that the step uses, so the mass need not be current yet.
        body_->ApplyForceToCenter({force.x, force.y}, true);
    } else {
        module_->SyncTransforms();  // the impulse needs the mass of the shapes as they are now
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 p, ForceMode2D mode) {
    if (!body_) return;
    module_->SyncTransforms();  // the centre of mass must be where the shapes are now
    if (mode == ForceMode2D::Force)
        body_->ApplyForce({force.x, force.y}, {p.x, p.y}, true);
    else
        body_->ApplyLinearImpulse({force.x, force.y}, {p.x, p.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Force) {
        body_->ApplyTorque(torque, true);
    } else {
        // An angular impulse changes the spin at once through the inertia, which depends on the
        // current shapes.
        module_->SyncTransforms();
        body_->ApplyAngularImpulse(torque, true);
    }
}

// Only records the target, so position() does not change here, and a second call before the target
// is used replaces the first.
void Rigidbody2D::MovePosition(Vec2 p) {
    moveTarget_ = true;
    movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    rotateTarget_ = true;
    // Stored in radians, unlike the pending angular velocity, which stays in degrees.
    moveAngle_ = degrees * kDeg2Rad;
}

Vec2 Rigidbody2D::position() const {
    // Before there is a body, the transform is the only pose to report.
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().eulerAngles().z; }

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

// Box2D measures this about the body's origin, not its centre of mass.
float Rigidbody2D::inertia() const { return body_ ? body_->GetInertia() : 0; }

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// No body counts as asleep, so IsAwake() is false then.
bool Rigidbody2D::IsSleeping() const { return !body_ || !body_->IsAwake(); }

// Reads the state last given to the body, so a direct write to simulated does not show until the
// module applies it.
bool Rigidbody2D::isSimulating() const { return body_ && appliedEnabled_; }

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
    std::vector<Collider2D*> out;
    if (!module_) return out;
    // Walks every collider the module lists and builds a new vector, so avoid calling it
    // repeatedly in a hot path.
    for (Collider2D* c : module_->colliders_)
        if (c->attachedRigidbody() == this) out.push_back(c);
    return out;
}
