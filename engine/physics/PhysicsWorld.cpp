// The physics world: keeps Bullet in step with the components, steps it on the fixed step
// and turns its contact manifolds into trigger and contact notifications.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/Project.h"

namespace engine {

using namespace physics::detail;

namespace {

// The last world asked about: queries and component calls look their physics up often.
World* g_cachedWorld = nullptr;
// Valid only together with g_cachedWorld: of() sets both and the destructor clears both, so a
// later world at the same address can't be handed a dead system.
PhysicsSystem* g_cachedSystem = nullptr;

// Pairs combine their surfaces by averaging, which is what scene authors tune against.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Exact comparison on purpose: it is used against values read back earlier, so the smallest change
// by game code counts as a move.
bool same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
// Tolerant comparison for poses that are recomputed each step and carry rounding noise. The dot
// product is taken without its sign because q and -q are the same rotation; the limit lets through
// roughly 0.0009 radians, and the distance limit is 0.00001 m.
bool near(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.f) < 1e-7f;
}
Vector3 absScale(const Vector3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
bool finite(float v) { return std::isfinite(v); }

// Reads one layer given as a number or a name into out and returns an error text, empty on
// success. The value 40 gives "layer number 40 is outside 0..31"; out may hold an unusable value
// whenever the text is not empty, so callers check the text first.
std::string layerLabel(const Project& p, const nlohmann::json& v, int& out) {
    if (v.is_number_integer()) {
        out = v.get<int>();
        return out >= 0 && out < 32 ? std::string() : "layer number " + v.dump() + " is outside 0..31";
    }
    if (v.is_string()) {
        out = p.layerFromName(v.get<std::string>());
        return out >= 0 ? std::string() : "unknown layer '" + v.get<std::string>() + "'";
    }
    return "a layer is a name or a number, not " + v.dump();
}

// Overwrites only the settings that are present and valid in the project's JSON; everything else
// keeps the value already in s. A bad entry is logged and skipped, and the rest of the section is
// still read.
void loadSettings(Settings& s, const Project& project) {
    if (project.json.empty()) return;
    // Parsing without exceptions: broken text gives a discarded value, which is not an object, so
    // the next line returns with the defaults in place.
    auto doc = nlohmann::json::parse(project.json, nullptr, false);
    if (!doc.is_object() || !doc.contains("physics")) return;
    const std::string file = (project.assetsDir / "project.json").string();
    const auto& p = doc["physics"];
    auto fail = [&](const std::string& field, const std::string& what) {
        log::error(file + ": physics." + field + ": " + what + "; the default is used");
    };
    if (!p.is_object()) {
        fail("", "must be an object");
        return;
    }
    // Leaves out untouched when the key is missing, is not a number, or lies outside lo..hi (both
    // ends allowed), so the caller's present value acts as the default.
    auto number = [&](const char* key, float& out, float lo, float hi) {
        if (!p.contains(key)) return;
        const auto& v = p[key];
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
            fail(key, "expected a number in " + std::to_string(lo) + ".." + std::to_string(hi) + ", got " + v.dump());
        else out = v.get<float>();
    };
    if (p.contains("gravity")) {
        const auto& g = p["gravity"];
        if (g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number())
            s.gravity = btVector3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
        else fail("gravity", "expected [x, y, z], got " + g.dump());
    }
    // Goes through a float to share the range check, and the cast back drops the fraction: 12.7 in
    // the file becomes 12 iterations.
    float iterations = static_cast<float>(s.solverIterations);
    number("solverIterations", iterations, 1, 100);
    s.solverIterations = static_cast<int>(iterations);
    number("contactOffset", s.contactOffset, 0, 1);
    number("sleepLinearThreshold", s.sleepLinear, 0, 100);
    number("sleepAngularThreshold", s.sleepAngular, 0, 100);
    number("sleepTime", s.sleepTime, 0, 1000);
    number("defaultFriction", s.friction, 0, 100);
    number("defaultBounciness", s.bounciness, 0, 1);
    if (p.contains("queriesHitTriggers")) {
        if (p["queriesHitTriggers"].is_boolean()) s.queriesHitTriggers = p["queriesHitTriggers"].get<bool>();
        else fail("queriesHitTriggers", "expected true or false, got " + p["queriesHitTriggers"].dump());
    }
    if (p.contains("ignoreLayerPairs")) {
        const auto& list = p["ignoreLayerPairs"];
        if (!list.is_array()) {
            fail("ignoreLayerPairs", "expected a list of [layer, layer] pairs");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& pair = list[i];
            std::string field = "ignoreLayerPairs[" + std::to_string(i) + "]";
            if (!pair.is_array() || pair.size() != 2) {
                fail(field, "expected [layer, layer], got " + pair.dump());
                continue;
            }
            int a = -1, b = -1;
            std::string e = layerLabel(project, pair[0], a);
            // The second layer is looked at only if the first was good, so a pair reports one
            // error at most.
            if (e.empty()) e = layerLabel(project, pair[1], b);
            if (!e.empty()) {
                fail(field, e);
                continue;
            }
            // The matrix is kept symmetric by clearing both halves. For the pair [3, 5], bit 5
            // goes out of row 3 and bit 3 out of row 5.
            s.collides[a] &= ~(1u << b);
            s.collides[b] &= ~(1u << a);
        }
    }
}

// A body's colliders carry their own ids; a lone collider one id.
void idsOf(const btCollisionObject* o, std::vector<std::uint64_t>& out) {
    if (o->getUserIndex() == kColliderTag) out.push_back(static_cast<const ColliderRec*>(o->getUserPointer())->id);
    else if (o->getUserIndex() == kBodyTag)
        for (auto* r : static_cast<const BodyRec*>(o->getUserPointer())->solids) out.push_back(r->id);
}

// Wakes the sleeping bodies among the proxies a box test finds. Lone colliders are passed over,
// and returning true keeps the test going to the next proxy.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kBodyTag && o->getActivationState() == ISLAND_SLEEPING) o->activate(true);
        return true;
    }
};

}  // namespace

namespace physics::detail {

// Maps what Bullet reports back to a collider record. A lone collider object points straight at
// its record; a body points at its BodyRec, so the record comes from the user pointer that
// attach() put on the child shape. An index out of range falls back to the first child, and a body
// without shapes gives null.
ColliderRec* resolveCollider(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderTag) return static_cast<ColliderRec*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyTag) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    int n = compound->getNumChildShapes();
    if (n == 0) return nullptr;
    int i = childIndex >= 0 && childIndex < n ? childIndex : 0;
    return static_cast<ColliderRec*>(compound->getChildShape(i)->getUserPointer());
}

// Bullet asks this when two bounding boxes begin to overlap and keeps the pair if the answer is
// yes, so a later change to anything canCollide() reads needs refreshFiltersOf() to be asked
// again.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return impl->canCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                            static_cast<const btCollisionObject*>(p1->m_clientObject));
}

}  // namespace physics::detail

// ---------------------------------------------------------------- system

PhysicsSystem::PhysicsSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Drops the lookup cache if it points here; otherwise of() and find() would go on returning a
// destroyed system.
PhysicsSystem::~PhysicsSystem() {
    if (g_cachedSystem == this) {
        g_cachedSystem = nullptr;
        g_cachedWorld = nullptr;
    }
}

// Looks in the one-entry cache, then in the world's systems, and creates the system last. Work
// that alternates between two worlds misses the cache on each switch but still gets the right
// system.
PhysicsSystem& PhysicsSystem::of(World& world) {
    if (g_cachedWorld == &world && g_cachedSystem) return *g_cachedSystem;
    PhysicsSystem* s = world.system<PhysicsSystem>();
    if (!s) s = world.addSystem(std::make_unique<PhysicsSystem>(world));
    g_cachedWorld = &world;
    g_cachedSystem = s;
    return *s;
}

// Never creates a system and leaves the cache alone, so asking about a world without physics has
// no side effect.
PhysicsSystem* PhysicsSystem::find(World& world) {
    if (g_cachedWorld == &world && g_cachedSystem) return g_cachedSystem;
    return world.system<PhysicsSystem>();
}

void PhysicsSystem::physicsStep(World&, float dt) { impl_->step(dt); }

void PhysicsSystem::afterFrame(World& w) {
    // Last thing before drawing: every frame step has placed what it moves, so a body moved
    // by hand this frame is seen as moved and drawn where it was put.
    if (!impl_->smoothMotion || impl_->bodies.empty()) return;
    // Fetched on the first body that has a pose to draw, so a frame where everything rests doesn't
    // touch the render scene.
    RenderScene* scene = nullptr;
    for (auto& bp : impl_->bodies) {
        btTransform pose;
        if (!impl_->drawnPose(*bp, pose)) continue;
        if (!scene) scene = &RenderScene::of(w);
        scene->setDrawPose(bp->rb->transform(), fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
    }
}

// Gives the pose to draw between the last two steps, or false when the transform itself should be
// drawn: for kinematic bodies, bodies at rest, and bodies whose transform was changed since
// physics last wrote it. With 0.005 s accumulated of a 0.02 s step, alpha is 0.25, so a body that
// went from x = 1 to x = 2 is drawn at 1.25.
bool PhysicsSystem::Impl::drawnPose(const BodyRec& b, btTransform& out) const {
    if (!smoothMotion || !b.body || b.kinematic || b.previous == b.current) return false;
    const Clock& c = world.clock();
    if (c.fixedDeltaTime <= 0) return false;
    const Transform& t = b.rb->transform();
    if (!same(t.position(), b.seenPosition) || !same(t.rotation(), b.seenRotation)) return false;
    // Interpolated, not extrapolated: drawn at most one step behind, never somewhere the
    // simulation did not go (through a wall, past a stop).
    float alpha = std::clamp(static_cast<float>(c.accumulator / c.fixedDeltaTime), 0.f, 1.f);
    out.setOrigin(b.previous.getOrigin().lerp(b.current.getOrigin(), alpha));
    out.setRotation(b.previous.getRotation().slerp(b.current.getRotation(), alpha));
    return true;
}

// Settings come first because the solver, gravity and sleep time below are set from them. The
// Bullet objects are then built in dependency order: the dispatcher needs the configuration, and
// the world needs all four of the others.
PhysicsSystem::Impl::Impl(World& w) : world(w) {
    loadSettings(settings, w.project());
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // The filter goes in before any object is added, so every pair is judged by canCollide() from
    // the start.
    filter.impl = this;
    dynamics->getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders sleep; the few that move get their boxes updated by hand.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->setGravity(settings.gravity);
    dynamics->getSolverInfo().m_numIterations = settings.solverIterations;
    // These three are Bullet globals and not members of this world: they hold for all Bullet
    // worlds in the process, and the sleep time is that of the world constructed last.
    gCalculateCombinedFrictionCallback = &averageFriction;
    gCalculateCombinedRestitutionCallback = &averageRestitution;
    gDeactivationTime = settings.sleepTime;
}

// Takes everything out of Bullet while the objects still exist, constraints first because they
// refer to bodies. Each component's rec is cleared too, since components can outlive this system
// and would otherwise reach into freed records.
PhysicsSystem::Impl::~Impl() {
    for (auto& j : joints) {
        if (j->constraint) dynamics->removeConstraint(j->constraint.get());
        if (j->joint) j->joint->rec = nullptr;
    }
    for (auto& r : colliders) {
        if (r->object) dynamics->removeCollisionObject(r->object.get());
        if (r->collider) r->collider->rec = nullptr;
    }
    for (auto& b : bodies) {
        if (b->body) dynamics->removeRigidBody(b->body.get());
        if (b->rb) b->rb->rec = nullptr;
    }
    // Joints go before the bodies they connect, and bodies before colliders, because a body's
    // compound holds raw pointers to shapes that the collider records own.
    joints.clear();
    bodies.clear();
    colliders.clear();
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::Impl::addCollider(Collider& c) {
    if (c.rec) return;
    auto r = std::make_unique<ColliderRec>();
    r->collider = &c;
    r->controller = dynamic_cast<CharacterController*>(&c);
    r->id = c.physicsId();
    // The record is heap-allocated, so this pointer stays good when the vector grows. Adding twice
    // is harmless, as the check above sees it. Nothing enters Bullet yet; the next sync finds the
    // record unattached and builds its shape.
    c.rec = r.get();
    colliders.push_back(std::move(r));
    structureDirty = true;
}

void PhysicsSystem::Impl::removeCollider(Collider& c) {
    ColliderRec* r = c.rec;
    if (!r) return;
    detach(*r);
    c.rec = nullptr;
    // Copied out because the next line frees the record, while ending the pairs still needs the
    // id.
    std::uint64_t id = r->id;
    std::erase_if(colliders, [r](const std::unique_ptr<ColliderRec>& p) { return p.get() == r; });
    // Last: the exits may run game code that changes the world again.
    endPairsOf(id);
}

// Drops the pair ignores that name this id from either side, so the set doesn't keep entries for a
// collider that is gone.
void PhysicsSystem::Impl::forgetCollider(std::uint64_t id) {
    if (ignoredPairs.empty()) return;
    std::erase_if(ignoredPairs, [id](const PairKey& k) { return k.first == id || k.second == id; });
}

void PhysicsSystem::Impl::addBody(Rigidbody& rb) {
    if (rb.rec) return;
    auto b = std::make_unique<BodyRec>();
    b->rb = &rb;
    b->id = nextId++;
    b->compound = std::make_unique<btCompoundShape>(true, 1);
    rb.rec = b.get();
    bodies.push_back(std::move(b));
    // A new generation makes every collider look for its owner again at the next sync, since any
    // of them may sit below this body.
    ++bodyGeneration;
    structureDirty = true;
}

void PhysicsSystem::Impl::removeBody(Rigidbody& rb) {
    BodyRec* b = rb.rec;
    if (!b) return;
    for (auto& j : joints)
        if (j->built && (j->a == b || j->b == b)) releaseJoint(*j);
    // Its colliders go back to being static or join another body at the next sync.
    auto solids = b->solids;
    auto triggers = b->triggers;
    for (ColliderRec* r : solids) detach(*r);
    for (ColliderRec* r : triggers) detach(*r);
    if (b->body) {
        // Speeds are parked on the component, and createBody() gives them back, so a body that is
        // disabled and enabled again carries on moving.
        rb.idleVelocity = fromBt(b->body->getLinearVelocity());
        rb.idleAngularVelocity = fromBt(b->body->getAngularVelocity());
        // Must come before the removal: bodies that sleep against this one would otherwise hang in
        // the air where it was.
        wakeTouching(b->body.get());
        dynamics->removeRigidBody(b->body.get());
    }
    rb.rec = nullptr;
    std::erase_if(bodies, [b](const std::unique_ptr<BodyRec>& p) { return p.get() == b; });
    ++bodyGeneration;
    structureDirty = true;
}

void PhysicsSystem::Impl::addJoint(Joint& j) {
    if (j.rec) return;
    auto r = std::make_unique<JointRec>();
    r->joint = &j;
    r->springJoint = dynamic_cast<SpringJoint*>(&j);
    r->id = nextId++;
    j.rec = r.get();
    joints.push_back(std::move(r));
}

// The constraint is released before the record goes, as the record is what leads to it.
void PhysicsSystem::Impl::removeJoint(Joint& j) {
    JointRec* r = j.rec;
    if (!r) return;
    releaseJoint(*r);
    j.rec = nullptr;
    std::erase_if(joints, [r](const std::unique_ptr<JointRec>& p) { return p.get() == r; });
}

// ---------------------------------------------------------------- filtering

bool PhysicsSystem::Impl::canCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        const BodyRec* body = nullptr;
        bool movable = false, dynamic = false, trigger = false;
        int layer = 0;
    };
    auto side = [](const btCollisionObject* o, Side& s) {
        if (o->getUserIndex() == kBodyTag) {
            s.body = static_cast<const BodyRec*>(o->getUserPointer());
            s.movable = true;
            s.dynamic = !s.body->kinematic;
            s.layer = s.body->layer;
            return true;
        }
        if (o->getUserIndex() == kColliderTag) {
            auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
            // Only a trigger that rides on a body counts as part of that body; static colliders
            // and character controllers stand alone.
            s.body = r->role == Role::BodyTrigger ? r->owner : nullptr;
            s.movable = r->role != Role::Static;
            s.dynamic = s.body && !s.body->kinematic;
            s.trigger = r->trigger;
            s.layer = r->layer;
            return true;
        }
        return false;
    };
    Side sa, sb;
    if (!side(a, sa) || !side(b, sb)) return true;  // not ours: leave it to Bullet
    // The null check matters: two lone colliders both have no body and must not be taken for parts
    // of the same one.
    if (sa.body && sa.body == sb.body) return false;
    if (!sa.movable && !sb.movable) return false;
    // Only a dynamic body or a trigger makes a pair worth tracking.
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
    if (!layersCollide(sa.layer, sb.layer)) return false;
    if (sa.body && sb.body && !jointPairs.empty()) {
        // The lower id goes first, so the bodies 7 and 4 are looked up as {4, 7} whichever way
        // Bullet orders them.
        PairKey k = sa.body->id < sb.body->id ? PairKey{sa.body->id, sb.body->id} : PairKey{sb.body->id, sa.body->id};
        if (jointPairs.count(k)) return false;
    }
    // A body is one object to Bullet but may hold several colliders, so the pair is dropped only
    // when every combination is ignored. With colliders 4 and 5 on a body and a lone collider 9,
    // ignoring {4, 9} alone keeps the pair, because 5 can still meet 9.
    if (!ignoredPairs.empty()) {
        std::vector<std::uint64_t> ia, ib;
        idsOf(a, ia);
        idsOf(b, ib);
        bool all = !ia.empty() && !ib.empty();
        for (auto x : ia)
            for (auto y : ib)
                if (!pairIgnored(x, y)) all = false;
        if (all) return false;
    }
    return true;
}

// Has Bullet drop the object's pairs and ask the filter afresh. Null is accepted, which callers
// rely on for solid colliders: those have no object of their own. An object not yet in the
// broadphase has no pairs to refresh.
void PhysicsSystem::Impl::refreshFiltersOf(const btCollisionObject* o) {
    if (o && o->getBroadphaseHandle()) dynamics->refreshBroadphaseProxy(const_cast<btCollisionObject*>(o));
}

void PhysicsSystem::Impl::refreshFilters() {
    auto& objects = dynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) refreshFiltersOf(objects[i]);
}

void PhysicsSystem::Impl::setGravity(const btVector3& g) {
    settings.gravity = g;
    dynamics->setGravity(g);
    for (auto& b : bodies)
        if (b->body) {
            // Set body by body because each one carries the flag that disables world gravity.
            // Waking them is needed as well: a sleeping body would not notice that down has
            // changed.
            b->body->setGravity(b->gravity ? g : btVector3(0, 0, 0));
            b->body->activate(true);
        }
}

// Wakes sleeping bodies whose boxes come within 5 cm of this object. The box is computed from the
// object's present pose, so when something moves this is called before the move for those it
// leaves and after it for those it reaches.
void PhysicsSystem::Impl::wakeTouching(const btCollisionObject* o) {
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    btVector3 pad(0.05f, 0.05f, 0.05f);
    WakeCallback cb;
    broadphase->aabbTest(mn - pad, mx + pad, cb);
}

// ---------------------------------------------------------------- shapes and placement

BodyRec* PhysicsSystem::Impl::resolveOwner(Collider& c) const {
    // Walks up from the collider's own object and takes the nearest registered body. One without a
    // record is passed over, so the search goes on to the body above it.
    for (Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->sceneObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->rec) return rb->rec;
    return nullptr;
}

btTransform PhysicsSystem::Impl::colliderPose(const ColliderRec& r) const {
    Transform& t = r.collider->transform();
    // The world position already includes the scaled centre; the size itself is scaled in
    // buildShape(), as Bullet transforms carry no scale.
    Vector3 p = t.transformPoint(r.collider->center);
    if (r.controller) return btTransform(btQuaternion::getIdentity(), toBt(p));  // always upright
    return toBt(p, t.rotation());
}

btTransform PhysicsSystem::Impl::localInBody(const ColliderRec& r, const BodyRec& b) const {
    Collider& c = *r.collider;
    // On the body's own object no rotation is left between the two, so the offset is just the
    // scaled centre: (0, 1, 0) under scale (1, 2, 1) gives (0, 2, 0). This avoids the rounding of
    // a trip through world space.
    if (&c.sceneObject() == &b.rb->sceneObject())
        return btTransform(btQuaternion::getIdentity(), toBt(Vector3::scale(c.center, c.transform().lossyScale())));
    Transform& bt = b.rb->transform();
    // For a child object the world pose is brought into the body's frame by undoing the body's
    // position and rotation only. Scale stays in the result, since the compound works in world
    // units.
    Quaternion inv = bt.rotation().inverse();
    Vector3 p = inv * (c.transform().transformPoint(c.center) - bt.position());
    Quaternion q = (inv * c.transform().rotation()).normalized();
    return toBt(p, q);
}

btTransform PhysicsSystem::Impl::bodyPose(const BodyRec& b) const {
    if (b.body) return b.body->getWorldTransform();
    Transform& t = b.rb->transform();
    return toBt(t.position(), t.rotation());
}

// Builds the Bullet shape for r.desc at r.scale, which sync() passes in without signs. Null means
// the collider takes no part in physics, for example with no mesh or no usable triangle. Sizes
// have small lower limits so that a zero extent or radius can't produce a degenerate shape.
std::unique_ptr<btCollisionShape> PhysicsSystem::Impl::buildShape(ColliderRec& r, bool onBody) {
    const ShapeDesc& d = r.desc;
    const Vector3& s = r.scale;
    auto maxOf = [](float a, float b) { return a > b ? a : b; };
    switch (d.kind) {
        case ShapeDesc::Kind::None: return nullptr;
        case ShapeDesc::Kind::Box: {
            btVector3 half(std::max(1e-3f, std::fabs(d.size.x) * s.x * 0.5f), std::max(1e-3f, std::fabs(d.size.y) * s.y * 0.5f),
                           std::max(1e-3f, std::fabs(d.size.z) * s.z * 0.5f));
            // A 1 by 0.1 by 1 box has half extents 0.5, 0.05 and 0.5, so its margin becomes 0.0125
            // in place of 0.04.
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet rounds box edges by the margin; keep it small against the box.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
            return box;
        }
        case ShapeDesc::Kind::Sphere:
            // A sphere can't be stretched, so the largest of the three scales decides and the
            // collider covers the scaled object's widest axis.
            return std::make_unique<btSphereShape>(std::max(1e-4f, std::fabs(d.radius) * maxOf(s.x, maxOf(s.y, s.z))));
        case ShapeDesc::Kind::Capsule:
        case ShapeDesc::Kind::Controller: {
            int axis = d.kind == ShapeDesc::Kind::Controller ? 1 : std::clamp(d.direction, 0, 2);
            float radial = axis == 0 ? maxOf(s.y, s.z) : axis == 1 ? maxOf(s.x, s.z) : maxOf(s.x, s.y);
            float radius = std::max(1e-4f, std::fabs(d.radius) * radial);
            // The height includes both round ends, while Bullet wants the straight part only:
            // height 2 and radius 0.5 give 1. A height below the diameter gives 0, which is a
            // plain sphere.
            float length = std::max(0.f, std::fabs(d.height) * s[axis] - 2 * radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
            return std::make_unique<btCapsuleShape>(radius, length);
        }
        case ShapeDesc::Kind::Mesh: {
            const Mesh* m = d.mesh;
            if (!m || m->indices.size() < 3 || m->positions.empty()) return nullptr;
            const std::size_t nv = m->positions.size();
            // Anything on a body gets a convex hull, whatever the convex setting says, because
            // Bullet's triangle mesh shape is meant for things that don't move.
            if (onBody || d.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds update for each point; it is done once after
                // the loop.
                for (const Vector3& p : m->positions) hull->addPoint(toBt(Vector3::scale(p, s)), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(0.005f);
                return hull;
            }
            // Bullet's index array keeps pointers and copies nothing, so the scaled vertices and
            // indices live in the record and must not be resized while the shape exists.
            r.meshVertices.resize(nv * 3);
            for (std::size_t i = 0; i < nv; ++i) {
                Vector3 p = Vector3::scale(m->positions[i], s);
                r.meshVertices[i * 3] = p.x;
                r.meshVertices[i * 3 + 1] = p.y;
                r.meshVertices[i * 3 + 2] = p.z;
            }
            r.meshIndices.clear();
            for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                auto a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
                if (a >= nv || b >= nv || c >= nv) continue;  // a broken triangle must not read past the vertices
                r.meshIndices.push_back(static_cast<int>(a));
                r.meshIndices.push_back(static_cast<int>(b));
                r.meshIndices.push_back(static_cast<int>(c));
            }
            if (r.meshIndices.empty()) return nullptr;
            r.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(nv), r.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
            shape->setMargin(0.005f);
            return shape;
        }
    }
    return nullptr;
}

// Puts a collider into Bullet in one of four roles and stores what it was built from, which sync()
// later compares with the component. Expects a detached record. A solid collider becomes a child
// shape of its body; the others get a collision object of their own.
void PhysicsSystem::Impl::attach(ColliderRec& r, BodyRec* owner, const ShapeDesc& d, const Vector3& scale, bool trigger) {
    r.desc = d;
    r.scale = scale;
    r.trigger = trigger;
    r.owner = owner;
    // Set even if no shape comes out below, so an empty collider isn't rebuilt on every sync but
    // only once its description, scale, trigger flag or owner changes.
    r.attached = true;
    Collider& c = *r.collider;
    r.layer = c.sceneObject().layer();
    r.seenMatrix = c.transform().localToWorldMatrix();
    r.seenCenter = c.center;
    // The order matters: a controller is never part of a body, and a collider without an owner is
    // static whether or not it is a trigger.
    r.role = r.controller ? Role::Controller : !owner ? Role::Static : trigger ? Role::BodyTrigger : Role::Solid;
    r.shape = buildShape(r, owner != nullptr);
    if (!r.shape) return;
    r.shape->setUserPointer(&r);
    // A negative value on the component stands for "use the project's default".
    float friction = c.friction >= 0 ? c.friction : settings.friction;
    float restitution = c.bounciness >= 0 ? c.bounciness : settings.bounciness;

    if (r.role == Role::Solid) {
        r.local = localInBody(r, *owner);
        owner->compound->addChildShape(r.local, r.shape.get());
        owner->solids.push_back(&r);
        // The inertia depends on the child shapes, so updateMass() has to run again before the
        // next step.
        owner->massDirty = true;
        if (owner->body) {
            // Bullet has one friction and one bounciness per body, so the first solid collider
            // sets them for the whole compound.
            if (owner->solids.size() == 1) {
                owner->body->setFriction(friction);
                owner->body->setRestitution(restitution);
            }
            dynamics->updateSingleAabb(owner->body.get());
            owner->body->activate(true);
            // An ignored pair may have been dropped for the whole body; with one more collider
            // that no longer has to hold, so the filter is asked again.
            if (!ignoredPairs.empty()) refreshFiltersOf(owner->body.get());
        }
        return;
    }

    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setUserPointer(&r);
    o.setUserIndex(kColliderTag);
    o.setFriction(friction);
    o.setRestitution(restitution);
    int flags = 0;
    switch (r.role) {
        case Role::Static:
            flags = btCollisionObject::CF_STATIC_OBJECT;
            o.setWorldTransform(colliderPose(r));
            break;
        case Role::BodyTrigger:
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            r.local = localInBody(r, *owner);
            o.setWorldTransform(bodyPose(*owner) * r.local);
            owner->triggers.push_back(&r);
            break;
        case Role::Controller:
            flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
            o.setWorldTransform(colliderPose(r));
            break;
        case Role::Solid: break;
    }
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    dynamics->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Since the world skips box updates for sleeping objects, a static collider costs nothing per
    // step. Bodies asleep nearby are woken so they respond to the new obstacle. The other roles
    // move, so they are never allowed to sleep.
    if (r.role == Role::Static) {
        o.setActivationState(ISLAND_SLEEPING);
        wakeTouching(&o);
    } else {
        o.setActivationState(DISABLE_DEACTIVATION);
    }
}

// Undoes attach() and frees the shape, but leaves the record registered, so the next sync can
// attach it again with another role or owner.
void PhysicsSystem::Impl::detach(ColliderRec& r) {
    if (!r.attached) return;
    r.attached = false;
    BodyRec* owner = r.owner;
    if (r.role == Role::Solid && owner && r.shape) {
        // The compound holds only a raw pointer, so the shape leaves it before being destroyed
        // further down.
        owner->compound->removeChildShape(r.shape.get());
        std::erase(owner->solids, &r);
        owner->massDirty = true;
        if (owner->body) {
            dynamics->updateSingleAabb(owner->body.get());
            owner->body->activate(true);
        }
    }
    if (r.role == Role::BodyTrigger && owner) std::erase(owner->triggers, &r);
    if (r.object) {
        // Wakes what rests on the collider while its shape and pose can still be read.
        if (r.role == Role::Static) wakeTouching(r.object.get());
        dynamics->removeCollisionObject(r.object.get());
        r.object.reset();
    }
    // From user to used: the shape refers to the mesh data, and the mesh data points into the two
    // arrays.
    r.shape.reset();
    r.meshData.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
    r.owner = nullptr;
}

// Creates the Bullet body from the component and the solids gathered so far. The mass and inertia
// passed here are placeholders that configureBody() replaces. There is no motion state, so poses
// are copied by hand in syncBodyPose() and step().
void PhysicsSystem::Impl::createBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_friction = settings.friction;
    info.m_restitution = settings.bounciness;
    info.m_linearSleepingThreshold = settings.sleepLinear;
    info.m_angularSleepingThreshold = settings.sleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserPointer(&b);
    body.setUserIndex(kBodyTag);
    if (!b.solids.empty()) {
        Collider& c = *b.solids.front()->collider;
        body.setFriction(c.friction >= 0 ? c.friction : settings.friction);
        body.setRestitution(c.bounciness >= 0 ? c.bounciness : settings.bounciness);
    }
    Transform& t = rb.transform();
    btTransform pose = toBt(t.position(), t.rotation());
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    b.previous = b.current = pose;
    b.seenPosition = t.position();
    b.seenRotation = t.rotation();
    // Without this flag, adding the body to the world would overwrite the gravity chosen for it,
    // and useGravity would have no effect.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Forces configureBody() to apply every setting. That happens before the body is added,
    // because the filter reads its layer and kinematic flag as soon as it enters the world.
    b.configured = false;
    configureBody(b);
    body.setLinearVelocity(toBt(rb.idleVelocity));
    body.setAngularVelocity(toBt(rb.idleAngularVelocity) * b.angularFactor);
    dynamics->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Triggers were attached earlier in the same sync, so they are lined up with the pose the body
    // has now.
    for (ColliderRec* r : b.triggers) r->object->setWorldTransform(pose * r->local);
}

// Carries component fields over to Bullet, acting only where they differ from the values last
// applied. Running it each step is therefore cheap, and a body isn't woken without a reason.
void PhysicsSystem::Impl::configureBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool refresh = false;
    if (!b.configured || rb.isKinematic != b.kinematic) {
        int f = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rb.isKinematic) {
            body.setCollisionFlags(f | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(f);
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        // A body being configured for the first time isn't in the broadphase yet, so only later
        // changes need a refresh.
        refresh = b.configured;
        b.kinematic = rb.isKinematic;
        b.massDirty = true;
    }
    // Zero would make the body immovable to Bullet, so zero and negative masses become 0.000001; a
    // mass that is infinite or not a number becomes 1.
    float mass = finite(rb.mass) ? std::max(rb.mass, 1e-6f) : 1.f;
    if (b.massDirty || mass != b.mass) {
        b.mass = mass;
        updateMass(b);
    }
    if (!b.configured || rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        body.setGravity(b.gravity ? settings.gravity : btVector3(0, 0, 0));
        body.activate(true);
    }
    btVector3 af(rb.freezeRotationX ? 0.f : 1.f, rb.freezeRotationY ? 0.f : 1.f, rb.freezeRotationZ ? 0.f : 1.f);
    if (!b.configured || af != b.angularFactor) {
        b.angularFactor = af;
        body.setAngularFactor(af);
        // The factor limits later changes only, so spin already present on a newly frozen axis is
        // removed here: freezing x turns (3, 2, 0) into (0, 2, 0).
        body.setAngularVelocity(body.getAngularVelocity() * af);
    }
    int layer = rb.sceneObject().layer();
    if (layer != b.layer) {
        refresh = refresh || b.configured;
        // The filter uses this layer for the whole body; the layers of its solid colliders are not
        // consulted there.
        b.layer = layer;
    }
    b.configured = true;
    if (refresh) refreshFiltersOf(&body);
}

void PhysicsSystem::Impl::updateMass(BodyRec& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; ours stay kinematic so they keep pushing.
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia;
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * b.mass);  // a 1 m ball, so a shapeless body still turns
        body.setMassProps(b.mass, inertia);
        // Bullet works with gravity as a force, so it is set again once the mass is known.
        body.setGravity(b.gravity ? settings.gravity : btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    b.massDirty = false;
}

// Metres in one step: a move further than this is a reset or a respawn, not motion.
constexpr float kTeleport = 10;

// Takes in moves made from outside since the last step: first a changed transform, then a pending
// target, which wins if both are present. A transform equal to the seen values was last written by
// physics and is left alone.
void PhysicsSystem::Impl::syncBodyPose(BodyRec& b) {
    Transform& t = b.rb->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    btRigidBody& body = *b.body;
    if (!same(p, b.seenPosition) || !same(q, b.seenRotation)) {
        btTransform w = toBt(p, q);
        body.setWorldTransform(w);
        // A kinematic body keeps its old pose as the start of this step's motion, which is
        // what gives it a velocity to push with; a dynamic one is simply put there, and so
        // is a kinematic one sent further than anything moves in a step (a reset, a respawn).
        if (!b.kinematic || (w.getOrigin() - body.getInterpolationWorldTransform().getOrigin()).length2() > kTeleport * kTeleport) {
            body.setInterpolationWorldTransform(w);
            body.activate(true);
        }
        // Both ends of the drawn motion become the new pose, so a body placed by hand doesn't
        // slide across the screen.
        b.previous = b.current = w;
        b.seenPosition = p;
        b.seenRotation = q;
    }
    if (b.hasTarget) {
        // A target is used once; left set, it would pull the body back on each step.
        b.hasTarget = false;
        body.setWorldTransform(b.target);
        if (!b.kinematic) {
            // Drawn as a move from its last pose, unlike setPosition; a jump further than
            // anything moves in a step still jumps.
            body.setInterpolationWorldTransform(b.target);
            // Compares squared lengths to avoid a root: a 12 m move gives 144 against 100 and
            // jumps, while a 6 m move gives 36 and is drawn as motion.
            if ((b.target.getOrigin() - b.current.getOrigin()).length2() > kTeleport * kTeleport)
                b.previous = b.current = b.target;
        }
        body.activate(true);
        t.setPositionAndRotation(fromBt(b.target.getOrigin()), fromBt(b.target.getRotation()));
        // Read back from the transform and not taken from the target, since a trip through a
        // parent may round the numbers; the exact comparison above would then see a move that
        // nobody made.
        b.seenPosition = t.position();
        b.seenRotation = t.rotation();
    }
}

// Moves a body at once, without waiting for a sync: Bullet pose, drawn pose, transform, riding
// triggers and their boxes all change together, so a query right afterwards finds them in the new
// place. A pending target is dropped, and a body not yet created is left as it is.
void PhysicsSystem::Impl::teleport(BodyRec& b, const btTransform& pose) {
    if (!b.body) return;
    btRigidBody& body = *b.body;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
    b.previous = b.current = pose;
    b.hasTarget = false;
    for (ColliderRec* r : b.triggers)
        if (r->object) {
            r->object->setWorldTransform(pose * r->local);
            dynamics->updateSingleAabb(r->object.get());
        }
    dynamics->updateSingleAabb(&body);
    Transform& t = b.rb->transform();
    t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
    b.seenPosition = t.position();
    b.seenRotation = t.rotation();
}

// ---------------------------------------------------------------- sync

void PhysicsSystem::Impl::sync(bool full) {
    structureDirty = false;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec& r = *colliders[i];
        Collider* c = r.collider;
        if (!c) continue;
        Transform* parent = c->transform().parent();
        Transform* root = parent ? &parent->root() : nullptr;
        // Finding the owner walks up the hierarchy, so the answer is kept until a body is added or
        // removed, or the collider's direct parent or root changes.
        bool reresolve = !r.attached || r.resolvedGeneration != bodyGeneration || r.resolvedParent != parent ||
                         r.resolvedRoot != root;
        if (!full && !reresolve) continue;
        BodyRec* owner = r.owner;
        if (reresolve) {
            owner = r.controller ? nullptr : resolveOwner(*c);
            r.resolvedGeneration = bodyGeneration;
            r.resolvedParent = parent;
            r.resolvedRoot = root;
        }
        ShapeDesc d;
        c->describe(d);
        Vector3 s = absScale(c->transform().lossyScale());
        bool trigger = c->isTrigger && !r.controller;
        // A change of owner, shape, scale or trigger flag means rebuilding from nothing; a plain
        // move takes the cheaper path further down.
        if (r.attached && (owner != r.owner || !(d == r.desc) || !same(s, r.scale) || trigger != r.trigger)) detach(r);
        if (!r.attached) {
            attach(r, owner, d, s, trigger);
            continue;
        }
        int layer = c->sceneObject().layer();
        if (layer != r.layer) {
            r.layer = layer;
            refreshFiltersOf(r.object.get());
        }
        if (r.object && (r.role == Role::Static || r.role == Role::Controller)) {
            const Matrix4x4& m = c->transform().localToWorldMatrix();
            if (m != r.seenMatrix || !same(c->center, r.seenCenter)) {
                r.seenMatrix = m;
                r.seenCenter = c->center;
                // Called on both sides of the move: first for bodies that rested on the old place
                // and lose their support, then for those at the new place.
                if (r.role == Role::Static) wakeTouching(r.object.get());
                r.object->setWorldTransform(colliderPose(r));
                dynamics->updateSingleAabb(r.object.get());
                if (r.role == Role::Static) wakeTouching(r.object.get());
            }
        }
    }
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.body) {
            createBody(b);
            continue;
        }
        if (full) {
            configureBody(b);
            syncBodyPose(b);
        } else if (b.massDirty) {
            updateMass(b);
        }
    }
    if (!full) return;
    // Colliders on moving children of a body, and the triggers that follow bodies.
    for (auto& rp : colliders) {
        ColliderRec& r = *rp;
        if (!r.attached || !r.owner || !r.shape) continue;
        // Runs after the body loop, because the offset is measured against the body's transform,
        // which syncBodyPose() may just have changed.
        btTransform l = localInBody(r, *r.owner);
        if (!near(l, r.local)) {
            r.local = l;
            if (r.role == Role::Solid) {
                btCompoundShape& cs = *r.owner->compound;
                for (int k = 0; k < cs.getNumChildShapes(); ++k)
                    if (cs.getChildShape(k) == r.shape.get()) cs.updateChildTransform(k, l);
                r.owner->massDirty = true;
            }
        }
        if (r.role == Role::BodyTrigger && r.object) r.object->setWorldTransform(bodyPose(*r.owner) * r.local);
    }
    // A child shape that moved above made its body's inertia out of date after configureBody() had
    // already run.
    for (auto& bp : bodies)
        if (bp->massDirty && bp->body) updateMass(*bp);
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem::Impl::step(float dt) {
    if (dt <= 0) return;
    inStep = true;
    sync(true);
    syncJoints();
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        // There is a Bullet body behind each record here, because the full sync above created the
        // missing ones.
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            b.velocityBeforeStep = fromBt(body.getLinearVelocity());
            continue;
        }
        Rigidbody& rb = *b.rb;
        // Velocity changes collected since the last step are added once and then zeroed. Frozen
        // axes are masked out of the spin.
        btVector3 v = body.getLinearVelocity() + b.pendingLinear;
        btVector3 w = body.getAngularVelocity() + b.pendingAngular * b.angularFactor;
        if (!b.pendingLinear.isZero() || !b.pendingAngular.isZero()) body.activate(true);
        b.pendingLinear.setZero();
        b.pendingAngular.setZero();
        // Drag 0.5 at a 0.02 s step keeps 0.99 of the speed. The clamp makes very high drag stop
        // the body; a factor below zero would send it backwards.
        v *= std::clamp(1.f - std::max(0.f, rb.drag) * dt, 0.f, 1.f);
        w *= std::clamp(1.f - std::max(0.f, rb.angularDrag) * dt, 0.f, 1.f);
        float wmax = std::max(0.f, rb.maxAngularVelocity);
        // Scales the spin down to the limit while keeping its axis. A limit of 0 stops all
        // turning, and a body that isn't turning never reaches the division.
        if (w.length2() > wmax * wmax) w *= wmax / w.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
        b.velocityBeforeStep = fromBt(v);
    }
    applySprings(dt);
    // Zero substeps makes Bullet advance by exactly dt in one go. The world's clock already cuts
    // time into fixed steps, so a second accumulator here would drift against it.
    dynamics->stepSimulation(dt, 0, dt);
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (b.kinematic) continue;
        const btTransform& w = b.body->getWorldTransform();
        // A body at rest is drawn at rest, not between its last two moves.
        b.previous = b.current;
        if (w == b.current) continue;
        b.current = w;
        Transform& t = b.rb->transform();
        t.setPositionAndRotation(fromBt(w.getOrigin()), fromBt(w.getRotation()));
        // Noting what was just written keeps the next sync from taking this step's own result for
        // a move by game code, and lets drawnPose() interpolate.
        b.seenPosition = t.position();
        b.seenRotation = t.rotation();
    }
    inStep = false;
    checkBreaks(dt);
    notify();
}

}  // namespace engine
