// Joints: the components, and how the physics world builds, drives and breaks them.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

using namespace physics::detail;

NL_REGISTER(Joint) {
    c.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("connectedAnchor", &Joint::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .field("breakForce", &Joint::breakForce)
        .field("breakTorque", &Joint::breakTorque)
        .field("enableCollision", &Joint::enableCollision);
}
NL_REGISTER(FixedJoint) {}
NL_REGISTER(SpringJoint) {
    c.field("spring", &SpringJoint::spring)
        .field("damper", &SpringJoint::damper)
        .field("minDistance", &SpringJoint::minDistance)
        .field("maxDistance", &SpringJoint::maxDistance)
        .field("tolerance", &SpringJoint::tolerance);
}

Joint::~Joint() = default;

Rigidbody* Joint::body() const { return getComponent<Rigidbody>(); }

void Joint::onEnable() { PhysicsSystem::of(world()).impl().addJoint(*this); }

// Uses find(), which can return null, so nothing happens when the world has no physics system.
void Joint::onDisable() {
    if (auto* s = PhysicsSystem::find(world())) s->impl().removeJoint(*this);
}

void Joint::onDestroy() { onDisable(); }

// ---------------------------------------------------------------- in the physics world

void PhysicsSystem::Impl::releaseJoint(JointRec& j) {
    if (j.constraint) {
        // The dynamics world holds only a raw pointer, so the constraint leaves it before being
        // freed.
        dynamics->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.ignoresPair) {
        // Smaller id first, the same order syncJoints() inserts with, so the key matches whichever
        // body is `a`. Both bodies exist here because ignoresPair is set only for joints with a
        // connected body.
        PairKey k = j.a->id < j.b->id ? PairKey{j.a->id, j.b->id} : PairKey{j.b->id, j.a->id};
        auto it = jointPairs.find(k);
        if (it != jointPairs.end()) jointPairs.erase(it);
        refreshFiltersOf(j.a->body.get());
        refreshFiltersOf(j.b->body.get());
        j.ignoresPair = false;
    }
    // A sleeping body would otherwise hang where the joint had held it.
    if (j.a && j.a->body) j.a->body->activate(true);
    if (j.b && j.b->body) j.b->body->activate(true);
    j.built = false;
    j.a = j.b = nullptr;
    j.connected = nullptr;
}

// Brings each joint's record in line with its component: releases it if its bodies or collision
// setting changed, then builds it once what it needs is present. A joint that cannot be built yet
// is simply tried again on the next call.
void PhysicsSystem::Impl::syncJoints() {
    const float dt = world.clock().fixedDeltaTime > 0 ? world.clock().fixedDeltaTime : 0.02f;
    for (auto& jp : joints) {
        JointRec& j = *jp;
        Joint& J = *j.joint;
        Rigidbody* self = J.body();
        BodyRec* a = self ? self->rec : nullptr;
        Rigidbody* conn = J.connectedBody.get();
        BodyRec* b = conn ? conn->rec : nullptr;
        bool ignores = b && !J.enableCollision;
        if (j.built && (a != j.a || b != j.b || conn != j.connected || ignores != j.ignoresPair)) releaseJoint(j);
        if (!self && !j.warned) {
            j.warned = true;
            log::warning(J.sceneObject().path() + ": " + J.classInfo().name +
                         " needs a Rigidbody on the same object; it does nothing until one is there");
        }
        // No connected body means the joint is tied to the world. One that is set but has no
        // physics body yet makes the joint wait, rather than fasten to the world by mistake. A
        // joint from a body to itself is never built.
        if (j.built || !a || !a->body || (conn && (!b || !b->body)) || a == b) continue;
        j.a = a;
        j.b = b;
        j.connected = conn;
        btTransform A = a->body->getWorldTransform();
        btTransform B = b ? b->body->getWorldTransform() : btTransform::getIdentity();
        if (J.autoConfigureConnectedAnchor) {
            btVector3 anchorWorld = A * toBt(J.anchor);
            // Stored in the connected body's local space, or in world space without one. With
            // unrotated bodies, A at (0,2,0) and anchor (0,1,0) give the world point (0,3,0); for
            // B at (1,0,0) that becomes (-1,3,0).
            J.connectedAnchor = fromBt(b ? B.inverse() * anchorWorld : anchorWorld);
        }
        if (!j.springJoint) {
            btTransform frameA(btQuaternion::getIdentity(), toBt(J.anchor));
            // Both frames describe the same world pose at this moment, so the joint holds the
            // bodies as they stand and starts with no error to correct.
            btTransform frameB = B.inverse() * A * frameA;
            btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
            auto fixed = std::make_unique<btFixedConstraint>(*a->body, rbB, frameA, frameB);
            // Bullet's default correction lets a loaded joint sag by centimetres; plugs and
            // sockets must stay put.
            for (int axis = 0; axis < 6; ++axis) {
                fixed->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
                fixed->setParam(BT_CONSTRAINT_STOP_CFM, 0.f, axis);
            }
            j.constraint = std::move(fixed);
            float limit = std::min(J.breakForce, J.breakTorque);
            // Bullet compares impulses, so the smaller limit is multiplied by the step: 100 at
            // 0.02 s becomes 2. An infinite limit leaves Bullet's own threshold in place.
            if (std::isfinite(limit)) j.constraint->setBreakingImpulseThreshold(std::max(0.f, limit) * dt);
            // False leaves Bullet's own collision switch for linked bodies alone; jointPairs and
            // the refreshed filters below do that work.
            dynamics->addConstraint(j.constraint.get(), false);
        }
        j.built = true;
        if (ignores) {
            j.ignoresPair = true;
            jointPairs.insert(a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id});
            refreshFiltersOf(a->body.get());
            refreshFiltersOf(b->body.get());
        }
        a->body->activate(true);
        if (b) b->body->activate(true);
    }
}

void PhysicsSystem::Impl::applySprings(float dt) {
    // Springs are solved implicitly (stable however stiff and light), together, a few
    // sweeps over all of them so a chain of them settles as one, with gravity foreseen.
    // Each row's impulse P over the step satisfies P = dt (k x' + c v'), where x' is the
    // stretch and v' its rate at the end of the step.
    struct Row {
        JointRec* j;
        BodyRec *a, *b;
        // rA and rB run from each centre of mass to its anchor, and dir from A's anchor to B's. A
        // positive impulse pulls the anchors together, a negative one pushes them apart.
        btVector3 rA, rB, dir;
        float stretch, invA, invB, k, kc, impulse = 0;
    };
    std::vector<Row> rows;
    // One entry per body, shared by its springs, so each row sees what the rows before it did.
    std::map<const BodyRec*, btVector3> velocity;  // during the sweeps, at the centre of mass
    auto predicted = [&](BodyRec* b) {
        auto it = velocity.find(b);
        if (it != velocity.end()) return;
        btRigidBody& body = *b->body;
        btVector3 v = body.getLinearVelocity();
        // Adds the speed that gravity and accumulated forces will give over this step. Kinematic
        // bodies do not respond to forces, so theirs is taken as it is.
        if (!b->kinematic) v += body.getGravity() * dt + body.getTotalForce() * body.getInvMass() * dt;
        velocity.emplace(b, v);
    };
    for (auto& jp : joints) {
        JointRec& j = *jp;
        // Cleared before the early exits, so a spring that has gone slack does not break on an
        // earlier step's force.
        j.breakImpulse = 0;
        if (!j.built || !j.springJoint) continue;
        SpringJoint& s = *j.springJoint;
        btRigidBody* A = j.a->body.get();
        btRigidBody* B = j.b ? j.b->body.get() : nullptr;
        btVector3 pA = A->getWorldTransform() * toBt(s.anchor);
        btVector3 pB = B ? B->getWorldTransform() * toBt(s.connectedAnchor) : toBt(s.connectedAnchor);
        btVector3 d = pB - pA;
        float dist = d.length();
        // Limits given the wrong way round collapse to one length: minimum 3 and maximum 1 make
        // both lo and hi 1.
        float lo = std::max(0.f, std::min(s.minDistance, s.maxDistance));
        float hi = std::max(lo, s.maxDistance);
        // No dead band past the range: a spring switched off mid-swing chatters.
        float stretch = 0;
        // With a range of 1 to 2, a distance of 2.5 gives 0.5 and 0.7 gives -0.3. Within the range
        // the spring applies nothing, damping included.
        if (dist > hi) stretch = dist - hi;
        else if (dist < lo) stretch = dist - lo;
        if (stretch == 0) continue;
        float invA = j.a->kinematic ? 0.f : A->getInvMass();
        float invB = B && !j.b->kinematic ? B->getInvMass() : 0.f;
        if (invA + invB <= 0) continue;
        Row r{&j, j.a, j.b, pA - A->getCenterOfMassPosition(), B ? pB - B->getCenterOfMassPosition() : btVector3(0, 0, 0),
              dist > 1e-6f ? d / dist : btVector3(0, 1, 0), stretch, invA, invB, std::max(0.f, s.spring), 0};
        // Substituting x' = x + dt v' into the equation above gathers the v' terms into this one
        // factor, k dt + c.
        r.kc = r.k * dt + std::max(0.f, s.damper);
        predicted(j.a);
        if (j.b) predicted(j.b);
        rows.push_back(r);
    }
    if (rows.empty()) return;
    auto rate = [&](const Row& r) {
        btVector3 vA = velocity[r.a] + r.a->body->getAngularVelocity().cross(r.rA);
        btVector3 vB = r.b ? velocity[r.b] + r.b->body->getAngularVelocity().cross(r.rB) : btVector3(0, 0, 0);
        return (vB - vA).dot(r.dir);
    };
    for (int sweep = 0; sweep < 8; ++sweep)
        for (Row& r : rows) {
            // Solves the row for its remaining impulse given the current velocities. With k 100,
            // no damper, dt 0.02, stretch 0.5, one body of mass 1 at rest and the other end fixed,
            // kc is 2 and dP is 1 / 1.04, about 0.96; a second pass then adds nothing.
            float dP = (dt * r.k * r.stretch + dt * r.kc * rate(r) - r.impulse) / (1 + dt * r.kc * (r.invA + r.invB));
            r.impulse += dP;
            velocity[r.a] += r.dir * (dP * r.invA);
            if (r.b) velocity[r.b] -= r.dir * (dP * r.invB);
        }
    for (Row& r : rows) {
        btRigidBody* A = r.a->body.get();
        if (r.invA > 0) {
            // The sweeps changed only the local velocities; the bodies receive each row's total
            // here, once, at the anchor so that it also turns them.
            A->applyImpulse(r.dir * r.impulse, r.rA);
            A->activate(true);
        }
        if (r.b && r.invB > 0) {
            r.b->body->applyImpulse(-r.dir * r.impulse, r.rB);
            r.b->body->activate(true);
        }
        // Holds a force despite its name, so checkBreaks() can compare it with breakForce: an
        // impulse of 2 over 0.02 s is 100.
        r.j->breakImpulse = std::fabs(r.impulse) / dt;
    }
}

void PhysicsSystem::Impl::checkBreaks(float) {
    std::vector<std::pair<Ref<Joint>, float>> broken;
    for (auto& jp : joints) {
        JointRec& j = *jp;
        if (!j.built) continue;
        // Bullet disables a constraint whose impulse passes its threshold, so a disabled one has
        // snapped. Springs have no constraint and are judged by the force from applySprings().
        bool snap = j.constraint ? !j.constraint->isEnabled()
                                 : j.springJoint && j.breakImpulse > j.joint->breakForce;
        // Gathered first, because removing joints or running message handlers could change
        // `joints` during the loop. The force is copied while the joint is certainly alive.
        if (snap) broken.emplace_back(Ref<Joint>(j.joint), j.joint->breakForce);
    }
    for (auto& [ref, force] : broken) {
        Joint* jt = ref.get();
        // A handler run for an earlier joint may have destroyed or removed this one.
        if (!jt || !jt->rec) continue;
        // Taken out of the physics world before the message goes out, so handlers run with the
        // joint no longer holding.
        removeJoint(*jt);
        world.destroy(*jt);
        jt->sceneObject().sendMessage("OnJointBreak", Arg(force));
    }
}

}  // namespace engine
