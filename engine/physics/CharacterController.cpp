// Collide-and-slide for the walking capsule: up by the step height, across with slides
// along what it meets, then down onto the ground.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

using namespace physics::detail;

NL_REGISTER(CharacterController) {
    c.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

void CharacterController::describe(ShapeDesc& d) const {
    d.kind = ShapeDesc::Kind::Controller;
    d.radius = radius;
    d.height = height;
}

namespace {

struct Hit {
    bool hit = false;
    float distance = 0;  // along the sweep
    btVector3 normal{0, 1, 0};
};

// Sweeps that see what the capsule may stand on or bump into: solid colliders on layers
// that collide with it and are not ignored for it.
struct ControllerSweep : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsSystem::Impl& impl;
    const ColliderRec& self;
    btVector3 dir;
    ControllerSweep(const PhysicsSystem::Impl& i, const ColliderRec& s, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(i), self(s), dir((to - from).normalized()) {}
    bool blocks(const ColliderRec* r) const {
        return r && r != &self && r->collider && !r->trigger && r->role != Role::Controller &&
               impl.layersCollide(self.layer, r->collider->sceneObject().layer()) && !impl.pairIgnored(self.id, r->id);
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == self.object.get()) return false;
        if (o->getUserIndex() == kColliderTag) return blocks(static_cast<const ColliderRec*>(o->getUserPointer()));
        return o->getUserIndex() == kBodyTag;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        ColliderRec* c = resolveCollider(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!blocks(c)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces it is already leaving do not hold it back.
        if (n.dot(dir) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Pushes out of what overlaps the capsule at its start (a body or platform moved into it).
struct Overlap : btCollisionWorld::ContactResultCallback {
    const ControllerSweep& rule;
    const btCollisionObject* self;
    float depth = 0;
    btVector3 push{0, 0, 0};
    Overlap(const ControllerSweep& r, const btCollisionObject* s) : rule(r), self(s) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return rule.needsCollision(p); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        bool first = w0->getCollisionObject() == self;
        ColliderRec* c = resolveCollider(first ? w1->getCollisionObject() : w0->getCollisionObject(), first ? i1 : i0);
        if (!rule.blocks(c)) return 0;
        float d = -cp.getDistance();
        if (d > depth) {
            depth = d;
            // Bullet's normal points from the second object to the first.
            push = first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

}  // namespace

std::uint8_t CharacterController::Move(const Vector3& motion) {
    if (!rec || !isActiveAndEnabled()) return None;
    auto& impl = PhysicsSystem::of(world()).impl();
    impl.prepare();
    ColliderRec& r = *rec;
    if (!r.object || !r.shape) return None;
    if (motion.magnitude() < minMoveDistance) return flags_;

    auto* shape = static_cast<btConvexShape*>(r.shape.get());
    btCollisionObject& obj = *r.object;
    const btVector3 up(0, 1, 0);
    const float skin = std::max(0.f, skinWidth);
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.f, 90.f) * mathf::Deg2Rad);

    auto sweep = [&](const btVector3& from, const btVector3& dir, float dist) {
        Hit h;
        if (dist <= 0) return h;
        float len = dist + skin;
        btVector3 to = from + dir * len;
        ControllerSweep cb(impl, r, from, to);
        impl.dynamics->convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                                       btTransform(btQuaternion::getIdentity(), to), cb);
        if (cb.hasHit()) {
            h.hit = true;
            h.distance = cb.m_closestHitFraction * len;
            h.normal = cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : -dir;
        }
        return h;
    };
    // How far a sweep may go: up to the skin gap before a hit.
    auto travel = [&](const Hit& h, float dist) { return h.hit ? std::clamp(h.distance - skin, 0.f, dist) : dist; };

    btVector3 start = toBt(transform().transformPoint(center));

    // Out of anything that moved into the capsule since the last move.
    {
        ControllerSweep rule(impl, r, start, start + up);
        for (int i = 0; i < 4; ++i) {
            obj.setWorldTransform(btTransform(btQuaternion::getIdentity(), start));
            Overlap o(rule, &obj);
            impl.dynamics->contactTest(&obj, o);
            if (o.depth <= 1e-4f) break;
            start += o.push * (o.depth + 1e-3f);
        }
    }

    struct Result {
        btVector3 pos;
        std::uint8_t flags = None;
        bool ground = false;
        btVector3 groundNormal{0, 1, 0};
    };
    const btVector3 m = toBt(motion);
    const btVector3 horizontal(m.x(), 0, m.z());

    auto attempt = [&](float stepUp) {
        Result res;
        btVector3 pos = start;
        // 1. Up: the rise of the motion plus the step height.
        float rise = stepUp + std::max(0.f, m.y());
        float raised = 0;
        if (rise > 0) {
            Hit h = sweep(pos, up, rise);
            raised = travel(h, rise);
            pos += up * raised;
            if (h.hit && m.y() > 0 && h.distance - skin < rise) res.flags |= Above;
        }
        // 2. Across, sliding along what it meets.
        btVector3 target = pos + horizontal;
        for (int i = 0; i < 4; ++i) {
            btVector3 d = target - pos;
            float len = d.length();
            if (len < 1e-6f) break;
            btVector3 dir = d / len;
            Hit h = sweep(pos, dir, len);
            if (!h.hit) {
                pos = target;
                break;
            }
            pos += dir * travel(h, len);
            res.flags |= Sides;
            btVector3 n = h.normal;
            // Walkable ground is followed up its slope; walls and steeper slopes only sideways.
            if (n.y() < cosLimit || n.y() <= 0) {
                n.setY(0);
                if (n.length2() < 1e-8f) break;
                n.normalize();
            }
            btVector3 rest = target - pos;
            rest -= n * rest.dot(n);
            target = pos + rest;
        }
        // 3. Down: back by the step height and on by the fall of the motion.
        float drop = raised - m.y();
        if (drop > 0) {
            Hit h = sweep(pos, -up, drop);
            pos -= up * travel(h, drop);
            if (h.hit) {
                res.flags |= Below;
                res.ground = true;
                res.groundNormal = h.normal;
            }
        }
        res.pos = pos;
        return res;
    };

    Result res = attempt(horizontal.length2() > 0 ? std::max(0.f, stepOffset) : 0.f);
    // A step that lands on ground too steep to walk is not taken: walk into it instead.
    if (res.ground && res.groundNormal.y() < cosLimit && res.pos.y() > start.y() + 1e-4f) res = attempt(0);

    btVector3 delta = res.pos - toBt(transform().transformPoint(center));
    obj.setWorldTransform(btTransform(btQuaternion::getIdentity(), res.pos));
    impl.dynamics->updateSingleAabb(&obj);
    transform().setPosition(transform().position() + fromBt(delta));
    r.seenMatrix = transform().localToWorldMatrix();
    r.seenCenter = center;

    float dt = world().clock().deltaTime;
    velocity_ = dt > 0 ? fromBt(delta) / dt : Vector3::zero();
    flags_ = res.flags;
    grounded_ = (res.flags & Below) != 0;
    return flags_;
}

}  // namespace engine
