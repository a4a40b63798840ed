/*
 * Checks scene queries and collider geometry against distances worked out by hand. Each test
 * builds its own small world from JSON, runs casts, overlaps or geometry calls on it and compares
 * names, points and normals with the layout. Two tests share one layout along the +z axis, and a
 * third adds a wall to it to see when queries notice a change. The last test gathers the static
 * triangles of a world and checks their winding and which objects they came from.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
constexpr float kStep = 0.02f;

// Along +z from (0, 1, 0): a trigger at 3, an enemy crate at 5, a box on "Ignore Raycast"
// at 7; a ball just off the line at z = 10; a floor below it all.
const char* kRange = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 30]}]},
    {"name": "Zone", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Crate", "layer": "Enemy", "position": [0, 1, 5], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
    {"name": "Hidden", "layer": "Ignore Raycast", "position": [0, 1, 7], "components": [{"type": "BoxCollider"}]},
    {"name": "Beside", "position": [1.2, 1, 10], "components": [{"type": "SphereCollider", "radius": 0.5}]}
]})";

// A null collider becomes "(none)", so a miss is compared in the same way as a hit.
std::string nameOf(const RaycastHit& h) { return h.collider ? h.collider->sceneObject().name() : "(none)"; }
// Keeps the order of the results, so the overlap checks below fail on a changed order as well as
// on a wrong set.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->sceneObject().name());
    return out;
}
}  // namespace

TEST(PhysicsQueries, RaysRespectMasksTriggersAndLength) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kRange));
    const Ray ray({0, 1, 0}, {0, 0, 1});
    // The crate stands between the ray's start and "Hidden", so masking with ~enemy takes it out
    // of the way and shows whether the ray reaches the box behind it.
    const int enemy = LayerMask::getMask({"Enemy"});
    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        QueryTriggers triggers;
        const char* expected;
        // Distance to the near face of a 1 m box, half a metre before its centre: 3 - 0.5 = 2.5
        // for "Zone". The ray starts at z = 0 and runs along +z, so this is also the z of the hit
        // point. It is not used for a miss.
        float distance;
    };
    const Case cases[] = {
        {"triggers are hit by default", mathf::Infinity, physics::DefaultRaycastLayers, QueryTriggers::UseGlobal, "Zone", 2.5f},
        {"ignoring triggers", mathf::Infinity, physics::DefaultRaycastLayers, QueryTriggers::Ignore, "Crate", 4.5f},
        {"default layers skip Ignore Raycast", mathf::Infinity, physics::DefaultRaycastLayers & ~enemy, QueryTriggers::Ignore,
         "(none)", 0},
        {"all layers include it", mathf::Infinity, ~enemy, QueryTriggers::Ignore, "Hidden", 6.5f},
        {"only the enemy layer", mathf::Infinity, enemy, QueryTriggers::Collide, "Crate", 4.5f},
        {"too short", 2.4f, ~0, QueryTriggers::Collide, "(none)", 0},
        {"just long enough", 2.6f, ~0, QueryTriggers::Collide, "Zone", 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        hit.collider = tw.get<Collider>("Floor");  // a miss must clear what was there
        bool got = physics::raycast(ray, hit, c.maxDistance, c.mask, c.triggers);
        // The return value and the collider are checked apart, since a query could return false
        // and still leave the old collider in the hit.
        EXPECT_EQ(got, std::string(c.expected) != "(none)");
        EXPECT_EQ(nameOf(hit), c.expected);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            EXPECT_PRED_FORMAT3(test::vecNear, hit.point, Vector3(0, 1, c.distance), 1e-3f);
            EXPECT_PRED_FORMAT3(test::vecNear, hit.normal, Vector3(0, 0, -1), 1e-3f);
        }
    }
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(ray, hit, mathf::Infinity, enemy));
    EXPECT_EQ(hit.rigidbody, tw.get<Rigidbody>("Crate"));
    EXPECT_EQ(hit.transform, &tw.find("Crate")->transform());

    // The global rule for triggers.
    physics::setQueriesHitTriggers(false);
    // No mask or trigger argument is passed, so the global setting decides: "Zone" at 2.5 is
    // passed over and the crate at 4.5 is the first hit.
    EXPECT_TRUE(physics::raycast(ray, hit));
    EXPECT_EQ(nameOf(hit), "Crate");
    // The setting outlives the call, and raycastAll below expects "Zone" among its hits, so it
    // must be switched back here.
    physics::setQueriesHitTriggers(true);

    // The mask ~0 lets in the "Ignore Raycast" layer, hence "Hidden". "Beside" is absent because
    // its centre is 1.2 m off the line and its radius only 0.5.
    auto all = physics::raycastAll(ray, mathf::Infinity, ~0);
    std::vector<std::string> order;
    for (auto& h : all) order.push_back(nameOf(h));
    EXPECT_EQ(order, (std::vector<std::string>{"Zone", "Crate", "Hidden"})) << "nearest first";

    // At z = -2 the ray comes down clear of the other objects. The floor is 1 m thick around y =
    // -0.5, so its top is at y = 0, 5 m below the start.
    ASSERT_TRUE(physics::raycast(Vector3(0, 5, -2), Vector3(0, -1, 0), hit));
    EXPECT_EQ(nameOf(hit), "Floor");
    EXPECT_PRED_FORMAT3(test::vecNear, hit.normal, Vector3(0, 1, 0), 1e-4f);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);

    EXPECT_FALSE(physics::raycast(Vector3(0, 1, 0), Vector3::zero(), hit)) << "no direction, no hit";
    // A negative length is a miss, even though the same ray has things to hit.
    EXPECT_FALSE(physics::raycast(ray, hit, -1.f));
}

TEST(PhysicsQueries, SphereCastsAndOverlapsRespectMasksAndTriggers) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kRange));
    RaycastHit hit;
    // The ball beside the line: a ray misses it, a fat enough sphere does not.
    EXPECT_FALSE(physics::raycast(Vector3(0, 1, 8), Vector3(0, 0, 1), hit));
    // The radii add up to 0.8 + 0.5 = 1.3 and the sideways offset is 1.2, so at first touch the
    // centres are sqrt(1.69 - 1.44) = 0.5 apart along z. The sphere has then gone from z = 8 to
    // 9.5.
    ASSERT_TRUE(physics::sphereCast(Vector3(0, 1, 8), 0.8f, Vector3(0, 0, 1), hit));
    EXPECT_EQ(nameOf(hit), "Beside");
    // The centres are 1.3 m apart when they touch: 0.5 m short of z = 10 along the line.
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
    // Here the radii add up to 1.1, less than the offset of 1.2, so the sphere slips past.
    EXPECT_FALSE(physics::sphereCast(Vector3(0, 1, 8), 0.6f, Vector3(0, 0, 1), hit));

    // Starting inside the trigger does not hit it.
    ASSERT_TRUE(physics::sphereCast(Vector3(0, 1, 3), 0.2f, Vector3(0, 0, 1), hit));
    EXPECT_EQ(nameOf(hit), "Crate");
    ASSERT_TRUE(physics::sphereCast(Vector3(0, 1, 0), 0.2f, Vector3(0, 0, 1), hit, 10, physics::DefaultRaycastLayers,
                                    QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), "Crate");
    // Everything near the path is ruled out in its own way: "Zone" is a trigger, "Crate" and
    // "Hidden" are on other layers, "Beside" is 1.2 m off where the radii add up to 0.7, and the
    // floor is 1 m below a sphere of 0.2.
    EXPECT_FALSE(physics::sphereCast(Vector3(0, 1, 0), 0.2f, Vector3(0, 0, 1), hit, 10, LayerMask::getMask({"Default"}),
                                     QueryTriggers::Ignore));

    // Between the trigger and the crate, touching the floor.
    Vector3 c{0, 1, 4};
    // From z = 4 the faces of "Zone" (3.5) and "Crate" (4.5) are each 0.5 m away and the floor is
    // 1 m below, so 1.2 reaches all three. The face of "Hidden" at 6.5 is out of reach.
    EXPECT_EQ(names(physics::overlapSphere(c, 1.2f)), (std::vector<std::string>{"Floor", "Zone", "Crate"}));
    EXPECT_EQ(names(physics::overlapSphere(c, 1.2f, ~0, QueryTriggers::Ignore)), (std::vector<std::string>{"Floor", "Crate"}));
    EXPECT_EQ(names(physics::overlapSphere(c, 1.2f, LayerMask::getMask({"Enemy"}))), (std::vector<std::string>{"Crate"}));
    EXPECT_EQ(names(physics::overlapSphere(c, 0.4f)), std::vector<std::string>{});
    // 0.6 and 0.4 lie on either side of the 0.5 m gap to the nearest faces.
    EXPECT_TRUE(physics::checkSphere(c, 0.6f));
    EXPECT_FALSE(physics::checkSphere(c, 0.4f));
}

TEST(PhysicsQueries, SeeNewAndDisabledCollidersAtOnceAndMovedOnesAfterASync) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kRange));
    RaycastHit hit;
    const Ray ray({0, 1, 0}, {0, 0, 1});
    SceneObject& wall = tw.world().createObject("Wall");
    wall.transform().setPosition({0, 1, 1.5f});
    auto* box = wall.addComponent<BoxCollider>();
    // Nothing has stepped or synced since the wall was made, so this hit shows that a new collider
    // is known at once. Its near face is at 1.5 - 0.5 = 1.
    ASSERT_TRUE(physics::raycast(ray, hit));
    EXPECT_EQ(nameOf(hit), "Wall");
    EXPECT_NEAR(hit.distance, 1.f, 1e-3f);
    // Disabling also counts without a step: the ray goes on to "Zone" behind the wall.
    box->setEnabled(false);
    ASSERT_TRUE(physics::raycast(ray, hit));
    EXPECT_EQ(nameOf(hit), "Zone");

    // The near face moves from 2.5 to 1.5, but the first cast still has to report 2.5. Only the
    // sync, with no step in between, brings the new place into the queries.
    tw.find("Zone")->transform().setPosition({0, 1, 2});
    ASSERT_TRUE(physics::raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f) << "a moved collider is seen where it was until the next step";
    physics::syncTransforms();
    ASSERT_TRUE(physics::raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST(PhysicsQueries, MeshCollidersCollideAndAreHit) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Ground", "components": [{"type": "MeshCollider", "primitive": "Plane"}]},
        {"name": "Ramp", "position": [20, 0, 0], "rotation": [0, 0, 30], "scale": [2, 1, 1],
         "components": [{"type": "MeshCollider", "primitive": "Cube"}]},
        {"name": "Ball", "position": [0, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}]}
    ]})"));
    // Two seconds are ample for the 1.5 m drop, and the ball then rests with its centre one radius
    // above the plane.
    tw.advance(2, kStep);
    EXPECT_NEAR(tw.get<Rigidbody>("Ball")->position().y, 0.5f, 0.02f) << "resting on the plane";
    RaycastHit hit;
    // x = 3, z = 3 keeps the ray clear of the ball resting at the origin.
    ASSERT_TRUE(physics::raycast(Vector3(3, 5, 3), Vector3(0, -1, 0), hit));
    EXPECT_EQ(nameOf(hit), "Ground");
    EXPECT_PRED_FORMAT3(test::vecNear, hit.normal, Vector3(0, 1, 0), 1e-4f);
    // A ray from below the one-sided plane still hits it: mesh colliders are two-sided.
    ASSERT_TRUE(physics::raycast(Vector3(3, -5, 3), Vector3(0, 1, 0), hit));
    EXPECT_PRED_FORMAT3(test::vecNear, hit.normal, Vector3(0, -1, 0), 1e-4f);
    // The scaled, rotated cube: its top faces 30 degrees off up.
    ASSERT_TRUE(physics::raycast(Vector3(20, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(nameOf(hit), "Ramp");
    // The scale stretches the cube along its own x axis before the turn, so the top's normal must
    // tilt by exactly the 30 degrees of the rotation and not be skewed by the stretch.
    EXPECT_NEAR(Vector3::angle(hit.normal, Vector3::up()), 30.f, 0.1f);

    // Neither a mesh nor a primitive: a warning and no collisions.
    SceneObject& bad = tw.world().createObject("Bad");
    bad.addComponent<MeshCollider>();
    tw.step(kStep);
    EXPECT_TRUE(tw.log().contains("MeshCollider has neither a mesh nor a primitive"));
}

TEST(ColliderGeometry, ClosestPointAndBounds) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Box", "rotation": [0, 45, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"name": "Ball", "position": [10, 0, 0], "scale": 2, "components": [{"type": "SphereCollider", "radius": 0.5}]},
        {"name": "Pill", "position": [20, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
        {"name": "Log", "position": [30, 0, 0], "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 2}]},
        {"name": "Hull", "position": [40, 0, 0], "components": [{"type": "MeshCollider", "primitive": "Cube", "convex": true}]},
        {"name": "Walker", "position": [50, 0, 0], "rotation": [0, 90, 0], "components": [
            {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]}
    ]})"));
    // Half the diagonal of a 2 x 2 square: turned by 45 degrees about y, the box reaches sqrt(1 +
    // 1) = 1.414 along x and z instead of 1.
    const float r2 = std::sqrt(2.f);
    struct Case {
        const char* object;
        // Both points are in world space, so each case also tests the object's position, rotation
        // and scale.
        Vector3 query, closest;
    };
    // A capsule's height includes its round ends: "Pill" with height 2 ends at y = 1, and "Log",
    // whose direction 2 lays it along z, ends at 3 / 2 = 1.5. "Walker" has its centre at 0.9 and
    // half its height is 0.9, so its top is at 1.8.
    const Case cases[] = {
        {"Box", {5, 0, 0}, {r2, 0, 0}},           // a corner of the turned box points along x
        {"Box", {0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}},  // inside: the point itself
        {"Ball", {13, 0, 0}, {11, 0, 0}},         // radius doubled by the scale
        {"Pill", {20, 5, 0}, {20, 1, 0}},
        {"Pill", {22, 0.2f, 0}, {20.5f, 0.2f, 0}},
        {"Log", {30, 0, -4}, {30, 0, -1.5f}},
        {"Hull", {42, 0, 0}, {40.5f, 0, 0}},
        {"Hull", {40.1f, 0.2f, 0}, {40.1f, 0.2f, 0}},
        {"Walker", {50, 5, 0}, {50, 1.8f, 0}},    // upright whatever its rotation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Collider>(c.object)->closestPoint(c.query), c.closest, 1e-4f);
    }
    // Bounds are aligned with the world axes, so they grow as the box turns: 1.414 in x and z,
    // while y, the axis of the turn, stays at 1.
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Collider>("Box")->bounds().extents, Vector3(r2, 1, r2), 1e-4f);
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Collider>("Pill")->bounds().extents, Vector3(0.5f, 1, 0.5f), 1e-5f);
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Collider>("Log")->bounds().extents, Vector3(0.5f, 0.5f, 1.5f), 1e-5f);
    Bounds walker = tw.get<Collider>("Walker")->bounds();
    EXPECT_PRED_FORMAT3(test::vecNear, walker.center, Vector3(50, 0.9f, 0), 1e-5f);
    EXPECT_PRED_FORMAT3(test::vecNear, walker.extents, Vector3(0.4f, 0.9f, 0.4f), 1e-5f);
}

TEST(ColliderGeometry, StaticTrianglesForTheNavigationBake) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "Pillar", "position": [0, 1, 20], "components": [{"type": "CapsuleCollider"}]},
        {"name": "Lift", "position": [0, 0, -20], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"}]},
        {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
        {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false}]},
        {"name": "Player", "components": [{"type": "CharacterController"}]}
    ]})"));
    std::vector<Vector3> v;
    std::vector<std::uint32_t> idx;
    physics::gatherStaticTriangles(tw.world(), v, idx);
    ASSERT_EQ(idx.size() % 3, 0u);
    // More than the box's 12 triangles means that the round shapes were turned into triangles too.
    ASSERT_GT(idx.size(), 12u * 3);
    // Every triangle faces away from the shape it came from (from the capsule's axis for
    // the pillar); the box makes 12 of them.
    int perShape[3] = {0, 0, 0};
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        Vector3 mid = (a + b + c) / 3.f;
        // The shapes stand at z = 0, 20 and -20 and none is wider than 5 m from its centre, so
        // cuts at 10 and -10 tell them apart without any ids.
        int shape = mid.z > 10 ? 1 : mid.z < -10 ? 2 : 0;
        ++perShape[shape];
        // The winding gives this normal its direction, so swapping two indices of a triangle would
        // turn it inwards.
        Vector3 n = Vector3::cross(b - a, c - a);
        // For the pillar the nearest point of its axis between y = 0.5 and 1.5 is used, so side
        // triangles are judged straight outwards and those of the caps from the centre of their
        // own cap.
        Vector3 centre = shape == 0 ? Vector3(0, -0.5f, 0)
                         : shape == 2 ? Vector3(0, 0, -20)
                                      : Vector3(0, std::clamp(mid.y, 0.5f, 1.5f), 20);
        Vector3 out = mid - centre;
        // Strictly greater also rejects a triangle without area, whose normal is zero.
        EXPECT_GT(Vector3::dot(n, out), 0) << "triangle " << i / 3 << " of shape " << shape << " faces inwards";
    }
    // "Crate", "Zone", "Off" and "Player" all lie near z = 0 and would be counted here as well, so
    // exactly 12 shows that none of them was gathered.
    EXPECT_EQ(perShape[0], 12);
    EXPECT_GT(perShape[1], 0);
    EXPECT_GT(perShape[2], 0) << "kinematic bodies stand still for the bake";
    // The crate spans y = 2.5 to 3.5 and the pillar ends at 2, so a limit of 2.1 separates them.
    for (const Vector3& p : v) EXPECT_LT(p.y, 2.1f) << "the dynamic crate is left out";
}
