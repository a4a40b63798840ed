// Rigid bodies: forces, velocities and poses, straight on the Bullet body.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

using namespace physics::detail;

// Registers the body's fields and operations by name, then reads and changes its motion in one of
// two places. While `rec` leads to a Bullet body, getters and setters work on that body; otherwise
// velocities go to the idle fields and poses to the transform. Most methods begin with live(),
// which lets the physics world catch up and whose null result selects the second path. Forces and
// torques need a non-kinematic body and are dropped without one.
NL_REGISTER(Rigidbody) {
    c.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotationX", &Rigidbody::freezeRotationX)
        .field("freezeRotationY", &Rigidbody::freezeRotationY)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .field("interpolate", &Rigidbody::interpolate)
        .op("WakeUp", &Rigidbody::wakeUp)
        .op("Sleep", &Rigidbody::sleep);
}

namespace {

// The body in Bullet, brought up to date; null while the body is out of the world.
btRigidBody* live(const Rigidbody& rb) {
    if (!rb.rec) return nullptr;
    PhysicsSystem::of(rb.world()).impl().prepare();
    // `rec` is read again because prepare() has run since the first test; nothing here relies on
    // it having left the record in place.
    return rb.rec ? rb.rec->body.get() : nullptr;
}

// Falls back to 0.02 s when the clock's step is zero or negative, so that addTorque never scales
// by nothing or reverses a torque.
float fixedStep(const Rigidbody& rb) {
    float dt = rb.world().clock().fixedDeltaTime;
    return dt > 0 ? dt : 0.02f;
}

}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnable() { PhysicsSystem::of(world()).impl().addBody(*this); }

void Rigidbody::onDisable() {
    // find() may give null, and then there is no physics system to leave.
    if (auto* s = PhysicsSystem::find(world())) s->impl().removeBody(*this);
}

void Rigidbody::onDestroy() { onDisable(); }

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = live(*this);
    return b ? fromBt(b->getLinearVelocity()) : idleVelocity;
}

void Rigidbody::setVelocity(const Vector3& v) {
    btRigidBody* b = live(*this);
    if (!b) {
        idleVelocity = v;
        return;
    }
    b->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so a new speed has to wake it. A zero velocity leaves
    // a sleeping body asleep.
    if (v.sqrMagnitude() > 0) b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = live(*this);
    return b ? fromBt(b->getAngularVelocity()) : idleAngularVelocity;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    btRigidBody* b = live(*this);
    if (!b) {
        idleAngularVelocity = w;
        return;
    }
    // Bullet's setter stores what it is given, so the factor is applied here to keep locked axes
    // still: with a factor of (1, 0, 1), a spin of (1, 2, 3) becomes (1, 0, 3).
    b->setAngularVelocity(toBt(w) * b->getAngularFactor());
    if (w.sqrMagnitude() > 0) b->activate(true);
}

Vector3 Rigidbody::pointVelocity(const Vector3& p) const {
    btRigidBody* b = live(*this);
    if (!b) return idleVelocity;
    // Bullet wants the offset from the centre of mass, in world axes, and returns v + w x r. With
    // v zero, w (0, 1, 0) and r (1, 0, 0) that gives (0, 0, -1).
    return fromBt(b->getVelocityInLocalPoint(toBt(p) - b->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
    btRigidBody* b = live(*this);
    return b ? fromBt(b->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    btRigidBody* b = live(*this);
    return b ? fromBt(b->getWorldTransform().getRotation()) : transform().rotation();
}

Vector3 Rigidbody::drawnPosition() const {
    btTransform pose;
    // live() must come first: it brings the body up to date and guards the use of *rec. When
    // drawnPose() declines, the transform's pose is used.
    if (live(*this) && PhysicsSystem::of(world()).impl().drawnPose(*rec, pose)) return fromBt(pose.getOrigin());
    return transform().position();
}

Quaternion Rigidbody::drawnRotation() const {
    btTransform pose;
    if (live(*this) && PhysicsSystem::of(world()).impl().drawnPose(*rec, pose)) return fromBt(pose.getRotation());
    return transform().rotation();
}

void Rigidbody::setPosition(const Vector3& p) {
    btRigidBody* b = live(*this);
    if (!b) {
        transform().setPosition(p);
        return;
    }
    // Starts from the whole current pose, so that only the origin changes and the rotation
    // survives the teleport.
    btTransform pose = b->getWorldTransform();
    pose.setOrigin(toBt(p));
    PhysicsSystem::of(world()).impl().teleport(*rec, pose);
}

void Rigidbody::setRotation(const Quaternion& q) {
    btRigidBody* b = live(*this);
    if (!b) {
        transform().setRotation(q);
        return;
    }
    btTransform pose = b->getWorldTransform();
    pose.setRotation(toBt(q.normalized()));
    PhysicsSystem::of(world()).impl().teleport(*rec, pose);
}

void Rigidbody::movePosition(const Vector3& p) {
    btRigidBody* b = live(*this);
    if (!b) {
        transform().setPosition(p);
        return;
    }
    // Only the first move request copies the current pose. A later moveRotation then keeps this
    // position, and the reverse, so the two combine in either order.
    if (!rec->hasTarget) rec->target = b->getWorldTransform();
    rec->target.setOrigin(toBt(p));
    rec->hasTarget = true;
}

void Rigidbody::moveRotation(const Quaternion& q) {
    btRigidBody* b = live(*this);
    if (!b) {
        transform().setRotation(q);
        return;
    }
    if (!rec->hasTarget) rec->target = b->getWorldTransform();
    rec->target.setRotation(toBt(q.normalized()));
    rec->hasTarget = true;
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = live(*this);
    if (!b || rec->kinematic) return;
    btVector3 f = toBt(force);
    // Returns before the wake-up below, so a caller that passes zero every frame does not keep the
    // body awake.
    if (f.isZero()) return;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying by it first cancels out: 3 m/s^2 on 4 kg is
        // applied as 12 N.
        case ForceMode::Acceleration: b->applyCentralForce(f * rec->mass); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(const Vector3& localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    btRigidBody* b = live(*this);
    if (!b || rec->kinematic) return;
    btVector3 f = toBt(force);
    if (f.isZero()) return;
    // Bullet takes the lever arm from the centre of mass, not a world point.
    btVector3 r = toBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, r); break;
        case ForceMode::Acceleration: b->applyForce(f * rec->mass, r); break;
        case ForceMode::Impulse: b->applyImpulse(f, r); break;
        // The mass cancels for the linear part only; the spin this adds still depends on the
        // body's inertia.
        case ForceMode::VelocityChange: b->applyImpulse(f * rec->mass, r); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = live(*this);
    if (!b || rec->kinematic) return;
    btVector3 t = toBt(torque);
    if (t.isZero()) return;
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // Inertia plays no part here: the torque is read as rad/s^2 and summed as a change of
        // spin. For example, 10 over a 0.02 s step adds 0.2 rad/s.
        case ForceMode::Acceleration: rec->pendingAngular += t * fixedStep(*this); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void Rigidbody::addExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = live(*this);
    // An infinite or NaN force would otherwise spread into the body's velocity.
    if (!b || rec->kinematic || !std::isfinite(force)) return;
    Vector3 com = fromBt(b->getCenterOfMassPosition());
    // Distance to the nearest point of the body, so a big crate is hit by its near side.
    float dist = Vector3::distance(com, position);
    // Triggers count as well as solids. A blast inside a solid shape is at distance 0 and so has
    // full strength.
    for (const auto* list : {&rec->solids, &rec->triggers})
        for (ColliderRec* r : *list)
            if (r->collider) dist = std::min(dist, Vector3::distance(r->collider->closestPoint(position), position));
    if (radius > 0 && dist > radius) return;
    // With radius 10 and distance 4 the factor is 0.6, so a force of 500 pushes with 300.
    float falloff = radius > 0 ? 1.f - dist / radius : 1.f;
    Vector3 from = position - Vector3(0, upwardsModifier, 0);
    Vector3 dir = (com - from).normalized();
    // The centre of mass sits exactly at the shifted source, which gives no direction, so the push
    // goes straight up.
    if (dir == Vector3::zero()) dir = Vector3::up();
    addForce(dir * (force * falloff), mode);
}

void Rigidbody::sleep() {
    btRigidBody* b = live(*this);
    if (!b || rec->kinematic) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // The forced call sets the state even where Bullet's plain setter would refuse, as on a body
    // whose deactivation is disabled.
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = live(*this)) b->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = live(*this);
    return b && !rec->kinematic && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
