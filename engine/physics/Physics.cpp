// Queries and settings of the current world's physics.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/RawQueries.h"
#include "engine/scene/Project.h"

namespace engine {

using namespace physics::detail;

// ---------------------------------------------------------------- layer masks

namespace {
// Layer names can be asked for without a world; the shared project then stands in, fetched once on
// the first such call.
const Project& currentProject() {
    if (World* w = World::currentOrNull()) return w->project();
    static auto p = Project::shared();
    return *p;
}
}  // namespace

// Sets one bit per known layer: layers 0 and 3 give 1 | 8 = 9. An unknown name is logged and adds
// nothing, so a list of only unknown names gives 0, a mask that matches no layer.
int LayerMask::getMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = nameToLayer(n);
        if (layer < 0) log::warning("LayerMask: unknown layer '" + std::string(n) + "'");
        else mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::nameToLayer(std::string_view name) { return currentProject().layerFromName(name); }

std::string LayerMask::layerToName(int layer) {
    return layer >= 0 && layer < 32 ? currentProject().layers[static_cast<std::size_t>(layer)] : std::string();
}

namespace {

// Queries and filter changes come through here so that prepare has run before they use the Bullet
// world. The plain setting accessors below go to the system directly.
PhysicsSystem::Impl& physicsNow() {
    auto& impl = PhysicsSystem::of(World::current()).impl();
    impl.prepare();
    return impl;
}

// What a query accepts, shared by its callbacks.
struct QueryRule {
    int mask = ~0;
    bool triggers = true;
    bool accepts(const ColliderRec* r) const {
        // The layer's bit is shifted down to bit 0: mask 9 accepts layer 3, since 9 >> 3 is 1, and
        // refuses layer 1, since 9 >> 1 is 4.
        return r && r->collider && (mask >> (r->collider->sceneObject().layer() & 31) & 1) && (triggers || !r->trigger);
    }
    // Lone colliders are judged here; a body's children one by one as they are hit.
    bool acceptsObject(const btCollisionObject* o) const {
        if (o->getUserIndex() == kColliderTag) return accepts(static_cast<const ColliderRec*>(o->getUserPointer()));
        // A body passes here whatever its own layer, because its colliders may differ in layer and
        // trigger state. Objects with neither tag are left out of queries.
        return o->getUserIndex() == kBodyTag;
    }
};

// UseGlobal defers to the world's setting; a value other than Collide or UseGlobal leaves triggers
// out.
QueryRule ruleFor(const PhysicsSystem::Impl& impl, int mask, QueryTriggers t) {
    return {mask, t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && impl.settings.queriesHitTriggers)};
}

// Infinite rays are cut where the world ends, so Bullet works with sane numbers.
float reach(const PhysicsSystem::Impl& impl, const Vector3& origin) {
    btVector3 mn, mx;
    impl.broadphase->getBroadphaseAabb(mn, mx);
    btVector3 o = toBt(origin);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick minimum or maximum per axis: i = 5, binary 101, is maximum
        // x, minimum y, maximum z.
        btVector3 c(i & 1 ? mx.x() : mn.x(), i & 2 ? mx.y() : mn.y(), i & 4 ? mx.z() : mn.z());
        far = std::max(far, (c - o).length());
    }
    return far + 1;
}

int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

void fill(RaycastHit& hit, const ColliderRec& r, const btVector3& point, const btVector3& normal, float distance) {
    hit.point = fromBt(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = r.collider;
    hit.rigidbody = r.owner ? r.owner->rb : nullptr;
    // With a body the transform is the body's, which may belong to a parent of the collider's
    // object; hit.collider still names the exact collider.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &r.collider->transform();
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    QueryRule rule;
    ColliderRec* rec = nullptr;
    ClosestRay(const btVector3& from, const btVector3& to, QueryRule r) : ClosestRayResultCallback(from, to), rule(r) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return rule.acceptsObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderRec* c = resolveCollider(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // Returning the unchanged fraction tells Bullet that nothing nearer was found, so a
        // refused collider does not hide what lies behind it.
        if (!rule.accepts(c)) return m_closestHitFraction;
        rec = c;
        // The base class stores point and normal and shortens the ray to this hit, so the record
        // kept last belongs to the nearest accepted one.
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Collects accepted hits in the order Bullet finds them; raycastAll sorts them afterwards.
struct AllRays : btCollisionWorld::RayResultCallback {
    struct Hit {
        ColliderRec* rec;
        float fraction;
        btVector3 normal;
    };
    QueryRule rule;
    std::vector<Hit> hits;
    explicit AllRays(QueryRule r) : rule(r) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return rule.acceptsObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ColliderRec* c = resolveCollider(r.m_collisionObject, childOf(r.m_localShapeInfo));
        if (!rule.accepts(c)) return m_closestHitFraction;
        // Bullet may give the normal in the object's space; only the rotation is applied, as a
        // direction has no position.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({c, static_cast<float>(r.m_hitFraction), n});
        m_collisionObject = r.m_collisionObject;
        // The fraction is never shortened, so Bullet goes on to report hits beyond this one.
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    QueryRule rule;
    ColliderRec* rec = nullptr;
    ClosestSweep(const btVector3& from, const btVector3& to, QueryRule r) : ClosestConvexResultCallback(from, to), rule(r) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return rule.acceptsObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // A shape the sphere starts in is not hit, as a ray starting inside one is not.
        if (r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
        ColliderRec* c = resolveCollider(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!rule.accepts(c)) return m_closestHitFraction;
        rec = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Gathers the colliders touching a probe object. Bullet can report several contact points for one
// pair, so a collider is added only if it is not in the list yet.
struct Overlaps : btCollisionWorld::ContactResultCallback {
    QueryRule rule;
    const btCollisionObject* probe;
    std::vector<ColliderRec*> found;
    bool stopAtFirst = false;
    Overlaps(QueryRule r, const btCollisionObject* p) : rule(r), probe(p) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        // Skips the remaining objects once one collider is found. The object being tested may
        // still add more of its colliders, so this saves work but does not promise a single
        // result.
        if (stopAtFirst && !found.empty()) return false;
        return rule.acceptsObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Points with a real gap are not overlaps; the small allowance lets shapes that just touch
        // count.
        if (cp.getDistance() > btScalar(1e-4)) return 0;
        // Bullet may put the probe on either side of the contact, so the other object and its
        // child index are taken from the side that is not the probe.
        bool first = w0->getCollisionObject() == probe;
        ColliderRec* c = resolveCollider(first ? w1->getCollisionObject() : w0->getCollisionObject(), first ? i1 : i0);
        if (rule.accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// Refuses directions of about 1e-6 or shorter, which have no meaningful heading, and negative or
// NaN distances. An infinite distance passes and is cut by reach; a NaN direction fails the first
// comparison.
bool usable(const Vector3& direction, float maxDistance) {
    return direction.sqrMagnitude() > 1e-12f && !(maxDistance < 0) && !std::isnan(maxDistance);
}

}  // namespace

namespace physics {

bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
    hit = RaycastHit{};
    if (!usable(ray.direction, maxDistance)) return false;
    auto& impl = physicsNow();
    float length = std::isfinite(maxDistance) ? maxDistance : reach(impl, ray.origin);
    // Normalizing makes distances world units whatever the direction's length. With direction (0,
    // 0, 5) and a maximum of 10 the ray ends 10 units away, and a hit at fraction 0.25 has
    // distance 2.5.
    Vector3 dir = ray.direction.normalized();
    btVector3 from = toBt(ray.origin), to = toBt(ray.origin + dir * length);
    ClosestRay cb(from, to, ruleFor(impl, layerMask, triggers));
    impl.dynamics->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.rec) return false;
    fill(hit, *cb.rec, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

bool raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggers triggers) {
    // Cleared before the check, so a refused call does not leave an earlier result in the caller's
    // hit.
    hit = RaycastHit{};
    if (!usable(direction, maxDistance)) return false;
    return raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// Returns accepted hits from nearest to farthest, or an empty list for unusable input.
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    if (!usable(ray.direction, maxDistance)) return out;
    auto& impl = physicsNow();
    float length = std::isfinite(maxDistance) ? maxDistance : reach(impl, ray.origin);
    Vector3 dir = ray.direction.normalized();
    btVector3 from = toBt(ray.origin), to = toBt(ray.origin + dir * length);
    AllRays cb(ruleFor(impl, layerMask, triggers));
    impl.dynamics->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRays::Hit& a, const AllRays::Hit& b) {
        // Equal fractions are ordered by collider id, so the result does not depend on the order
        // in which Bullet visited the objects.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->id < b.rec->id;
    });
    for (auto& h : cb.hits) {
        RaycastHit hit;
        btVector3 point;
        // The callback keeps only fractions, so the point is worked out along the ray: from + (to
        // - from) * fraction.
        point.setInterpolate3(from, to, h.fraction);
        fill(hit, *h.rec, point, h.normal, h.fraction * length);
        out.push_back(hit);
    }
    return out;
}

std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                   QueryTriggers triggers) {
    if (!usable(direction, maxDistance)) return {};
    return raycastAll(Ray(origin, direction), maxDistance, layerMask, triggers);
}

bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                int layerMask, QueryTriggers triggers) {
    hit = RaycastHit{};
    // Writing the test as !(radius > 0) refuses NaN along with zero and negative radii.
    if (!usable(direction, maxDistance) || !(radius > 0)) return false;
    auto& impl = physicsNow();
    float length = std::isfinite(maxDistance) ? maxDistance : reach(impl, origin);
    // A maximum distance of zero passes usable but leaves nothing to sweep along.
    if (length <= 0) return false;
    Vector3 dir = direction.normalized();
    btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    btSphereShape sphere(radius);
    ClosestSweep cb(from, to, ruleFor(impl, layerMask, triggers));
    impl.dynamics->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit() || !cb.rec) return false;
    // The point lies on the surface that was hit, while the distance is how far the sphere's
    // centre travelled, so the two differ by up to the radius.
    fill(hit, *cb.rec, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

bool sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
    return sphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool sphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return sphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

namespace {
// Tests a temporary sphere that is never added to the world, so it leaves no pairs behind. The
// result is sorted by id to give callers a stable order.
std::vector<ColliderRec*> overlap(const Vector3& center, float radius, int layerMask, QueryTriggers triggers,
                                  bool first) {
    if (!(radius >= 0) || !std::isfinite(radius)) return {};
    auto& impl = physicsNow();
    // A radius of zero is allowed and means a point test; it is raised to a tiny sphere because
    // Bullet needs a shape with some size.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Overlaps cb(ruleFor(impl, layerMask, triggers), &probe);
    cb.stopAtFirst = first;
    impl.dynamics->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](ColliderRec* a, ColliderRec* b) { return a->id < b->id; });
    return cb.found;
}
}  // namespace

std::vector<Collider*> overlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    for (ColliderRec* r : overlap(center, radius, layerMask, triggers, false)) out.push_back(r->collider);
    return out;
}

bool checkSphere(const Vector3& center, float radius, int layerMask, QueryTriggers triggers) {
    return !overlap(center, radius, layerMask, triggers, true).empty();
}

// ---------------------------------------------------------------- filtering and settings

void ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    auto& impl = physicsNow();
    std::uint64_t x = a.physicsId(), y = b.physicsId();
    // The lower id goes first, as in the contact pairs, so (7, 3) and (3, 7) both become {3, 7}
    // and the order of arguments does not matter.
    PairKey k = x < y ? PairKey{x, y} : PairKey{y, x};
    // True only if the set really changed, so repeating a call costs no filter refresh.
    bool changed = ignore ? impl.ignoredPairs.insert(k).second : impl.ignoredPairs.erase(k) > 0;
    if (!changed) return;
    // The rule is stored by id, so it is kept even for a collider without a record. Only attached
    // ones have filters to refresh: their own object's when they stand alone, otherwise those of
    // the body that carries them.
    for (Collider* c : {&a, &b}) {
        ColliderRec* r = c->rec;
        if (!r || !r->attached) continue;
        if (r->object) impl.refreshFiltersOf(r->object.get());
        else if (r->owner && r->owner->body) impl.refreshFiltersOf(r->owner->body.get());
    }
}

bool getIgnoreCollision(const Collider& a, const Collider& b) {
    return physicsNow().pairIgnored(a.physicsId(), b.physicsId());
}

void ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::error("ignoreLayerCollision: layers are 0..31, not " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    auto& impl = physicsNow();
    auto& m = impl.settings.collides;
    // Compared again at the end, so the filters of the whole world are refreshed only when the
    // answer for these layers changed.
    const bool before = impl.layersCollide(a, b);
    if (ignore) {
        // Both rows are written to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 of row
        // 2 and bit 2 of row 5.
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    if (impl.layersCollide(a, b) != before) impl.refreshFilters();
}

bool getIgnoreLayerCollision(int a, int b) {
    // Layers out of range are reported as not ignored, without the error that the setter logs.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsSystem::of(World::current()).impl().layersCollide(a, b);
}

Vector3 gravity() { return fromBt(PhysicsSystem::of(World::current()).impl().settings.gravity); }
// Goes through the system's own setter instead of writing the setting, unlike the two switches
// below.
void setGravity(const Vector3& g) { PhysicsSystem::of(World::current()).impl().setGravity(toBt(g)); }
bool queriesHitTriggers() { return PhysicsSystem::of(World::current()).impl().settings.queriesHitTriggers; }
void setQueriesHitTriggers(bool on) { PhysicsSystem::of(World::current()).impl().settings.queriesHitTriggers = on; }
bool smoothMotion() { return PhysicsSystem::of(World::current()).impl().smoothMotion; }
void setSmoothMotion(bool on) { PhysicsSystem::of(World::current()).impl().smoothMotion = on; }

void syncTransforms() {
    auto& impl = PhysicsSystem::of(World::current()).impl();
    // Does nothing during a step, so a handler or callback running inside one cannot move bodies
    // under the solver.
    if (!impl.inStep) impl.sync(true);
}

}  // namespace physics

namespace physics::detail {

// Uses Bullet's stock callback, so no layer mask, trigger rule or collider lookup applies, and
// prepare is not called first. On a miss the point keeps its old value.
bool rawBulletRaycast(World& world, const Vector3& from, const Vector3& to, Vector3& point) {
    auto& impl = PhysicsSystem::of(world).impl();
    btVector3 f = toBt(from), t = toBt(to);
    btCollisionWorld::ClosestRayResultCallback cb(f, t);
    impl.dynamics->rayTest(f, t, cb);
    if (!cb.hasHit()) return false;
    point = fromBt(cb.m_hitPointWorld);
    return true;
}

// Compares the manifolds with the remembered pairs again without a step between, so touches
// already known and still present are reported as stays.
void notifyAgain(World& world) { PhysicsSystem::of(world).impl().notify(); }

}  // namespace physics::detail
}  // namespace engine
