#pragma once
// The Bullet side of the physics world, shared by the physics sources only. Never include
// this from a header outside engine/physics/*.cpp: it pulls in all of Bullet.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics::detail {

inline btVector3 toBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 fromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion fromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform toBt(const Vector3& p, const Quaternion& q) { return btTransform(toBt(q), toBt(p)); }

// What a Bullet object's user pointer holds, told apart by its user index.
constexpr int kColliderTag = 1;  // ColliderRec*: a collider with an object of its own
constexpr int kBodyTag = 2;      // BodyRec*: a body; its compound children are colliders

enum class Role : std::uint8_t {
    Static,       // no body: an object of its own, never moves unless its transform does
    Solid,        // a child shape of its body's compound
    BodyTrigger,  // a trigger of a body: an object of its own that follows the body
    Controller,   // a character controller's capsule
};

struct Settings {
    btVector3 gravity{0, -9.81f, 0};
    int solverIterations = 10;
    float contactOffset = 0.01f;   // surfaces this close count as touching
    float sleepLinear = 0.2f;      // m/s
    float sleepAngular = 0.25f;    // rad/s
    float sleepTime = 1.f;         // s below both before a body sleeps
    float friction = 0.6f;
    float bounciness = 0.f;
    bool queriesHitTriggers = true;
    std::array<std::uint32_t, 32> collides;  // bit b of collides[a]: layers a and b collide
    Settings() { collides.fill(~0u); }
};

struct BodyRec;

struct ColliderRec {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    std::uint64_t id = 0;
    Role role = Role::Static;
    BodyRec* owner = nullptr;
    bool attached = false;  // shape built and placed (a shapeless collider is attached without one)

    ShapeDesc desc;
    Vector3 scale{1, 1, 1};
    bool trigger = false;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionObject> object;  // Static, BodyTrigger, Controller
    btTransform local = btTransform::getIdentity();  // Solid, BodyTrigger: pose in the body

    Matrix4x4 seenMatrix;  // Static, Controller: object matrix the pose was taken from
    Vector3 seenCenter;
    Transform* resolvedParent = nullptr;  // parent and root when the owner was found:
    Transform* resolvedRoot = nullptr;    // re-parenting is noticed through them
    std::uint64_t resolvedGeneration = 0;
    int layer = -1;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids, triggers;
    bool massDirty = true;

    // What was last applied to Bullet.
    bool configured = false;
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    btVector3 angularFactor{1, 1, 1};
    int layer = -1;

    // The transform pose last written or seen; anything else means it was moved by hand.
    Vector3 seenPosition;
    Quaternion seenRotation;
    btTransform previous = btTransform::getIdentity(), current = btTransform::getIdentity();  // the last two steps, for drawing

    Vector3 velocityBeforeStep;
    btVector3 pendingLinear{0, 0, 0}, pendingAngular{0, 0, 0};  // acceleration modes, next step
    bool hasTarget = false;
    btTransform target = btTransform::getIdentity();
};

struct JointRec {
    Joint* joint = nullptr;
    SpringJoint* springJoint = nullptr;
    std::uint64_t id = 0;
    bool built = false;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;          // null: the world
    Rigidbody* connected = nullptr;  // what it was built against
    std::unique_ptr<btTypedConstraint> constraint;  // fixed joints
    float breakImpulse = 0;  // spring joints: the force of the last step
    bool ignoresPair = false;  // its bodies' collisions are switched off while it stands
    bool warned = false;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // collider ids, lower first

struct PairState {
    Ref<Collider> a, b;
    Ref<Rigidbody> ra, rb;  // their bodies at the last touch
    bool trigger = false;
    std::uint64_t generation = 0;
    // Whether each side has been told of the enter: only then does it hear stays and the exit.
    bool announcedA = false, announcedB = false;
};

// One notification for both sides of a pair, delivered after the step.
struct PairEvent {
    enum Kind { Enter, Stay, Exit };
    Kind kind = Enter;
    bool trigger = false;
    PairKey key;
    std::uint64_t generation = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> ra, rb;
    std::vector<ContactPoint> points;  // as seen from a
    Vector3 va, vb;
    bool announcedA = false, announcedB = false;  // exits: which sides heard the enter
};

ColliderRec* resolveCollider(const btCollisionObject* object, int childIndex);

// Decides which pairs of Bullet objects are worth a narrow-phase test.
struct PairFilter : btOverlapFilterCallback {
    PhysicsSystem::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace engine::physics::detail

namespace engine {

struct PhysicsSystem::Impl {
    using ColliderRec = physics::detail::ColliderRec;
    using BodyRec = physics::detail::BodyRec;
    using JointRec = physics::detail::JointRec;

    explicit Impl(World& w);
    ~Impl();

    World& world;
    physics::detail::Settings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    physics::detail::PairFilter filter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;  // in registration order
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::uint64_t nextId = 1;
    std::uint64_t bodyGeneration = 1;
    bool structureDirty = true;
    bool inStep = false;

    std::set<physics::detail::PairKey> ignoredPairs;         // collider ids
    std::multiset<physics::detail::PairKey> jointPairs;     // body ids joined with collisions off
    std::map<physics::detail::PairKey, physics::detail::PairState> pairs;
    std::uint64_t pairGeneration = 1;
    // The notifications being delivered; exits that game code causes meanwhile queue here
    // so every behaviour hears an enter before its exit.
    std::vector<physics::detail::PairEvent>* delivering = nullptr;

    // Registration, from the components' enable and disable hooks.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void forgetCollider(std::uint64_t id);

    // Brings Bullet up to date: `full` also picks up moved transforms and edited fields;
    // otherwise only new and re-owned colliders and new bodies (cheap, for queries).
    void sync(bool full);
    void prepare() {
        if (structureDirty) sync(false);
    }
    void step(float dt);
    // Drawing only: with smooth motion on, a moving dynamic body is drawn between its last
    // two steps by the time since the last one. False: draw its transform.
    bool smoothMotion = true;
    bool drawnPose(const physics::detail::BodyRec& b, btTransform& out) const;

    // Collision rules.
    bool layersCollide(int a, int b) const { return (settings.collides[a & 31] >> (b & 31)) & 1u; }
    bool pairIgnored(std::uint64_t a, std::uint64_t b) const {
        return !ignoredPairs.empty() && ignoredPairs.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    bool canCollide(const btCollisionObject* a, const btCollisionObject* b) const;
    void refreshFilters();  // after a change of the matrix, ignores or joints
    void refreshFiltersOf(const btCollisionObject* o);
    void setGravity(const btVector3& g);

    // Shapes and placement.
    std::unique_ptr<btCollisionShape> buildShape(ColliderRec& r, bool onBody);
    void attach(ColliderRec& r, BodyRec* owner, const physics::detail::ShapeDesc& d, const Vector3& scale, bool trigger);
    void detach(ColliderRec& r);
    BodyRec* resolveOwner(Collider& c) const;
    btTransform colliderPose(const ColliderRec& r) const;       // world pose of the shape
    btTransform localInBody(const ColliderRec& r, const BodyRec& b) const;
    void createBody(BodyRec& b);
    void configureBody(BodyRec& b);
    void updateMass(BodyRec& b);
    void syncBodyPose(BodyRec& b);
    void wakeTouching(const btCollisionObject* o);
    btTransform bodyPose(const BodyRec& b) const;
    // Puts a body at a pose now, transform included (no push, velocity kept).
    void teleport(BodyRec& b, const btTransform& pose);

    // Joints.
    void syncJoints();
    void releaseJoint(JointRec& j);
    void applySprings(float dt);
    void checkBreaks(float dt);

    // Notifications.
    void notify();
    void endPairsOf(std::uint64_t colliderId);
    void dispatch(std::vector<physics::detail::PairEvent> events);
    void deliver(const physics::detail::PairEvent& e, bool selfIsA);

};

}  // namespace engine
