/*
 * Checks that the physics section of the project data sets up the physics engine, that bad fields
 * fall back to defaults, and that odd collider data does not stop the simulation. The two settings
 * tests install their section first and create the test world second, so the world starts with the
 * swapped data. Destruction runs the other way round, so the world is gone before the old project
 * comes back.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Project.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Swaps the shared project's physics section for the length of a test.
class ProjectPhysics {
public:
    // Copies the saved project, so its other fields stay, and makes the given section the sole
    // content of the JSON.
    explicit ProjectPhysics(const std::string& section) : saved_(Project::shared()) {
        auto p = std::make_shared<Project>(*saved_);
        p->json = R"({"physics": )" + section + "}";
        Project::setShared(p);
    }
    ~ProjectPhysics() { Project::setShared(saved_); }

private:
    std::shared_ptr<const Project> saved_;
};
}  // namespace

TEST(PhysicsSettings, ComeFromTheProjectFile) {
    // The pair mixes a layer name with a layer number, and the check below asks for it in the
    // opposite order.
    ProjectPhysics section(R"({"gravity": [0, -2, 1], "queriesHitTriggers": false, "ignoreLayerPairs": [["Enemy", 3]]})");
    test::TestWorld tw;
    EXPECT_EQ(physics::gravity(), Vector3(0, -2, 1));
    EXPECT_FALSE(physics::queriesHitTriggers());
    EXPECT_TRUE(physics::getIgnoreLayerCollision(3, LayerMask::nameToLayer("Enemy")));
    ASSERT_TRUE(tw.build(R"({"name": "Ball", "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})"));
    tw.advance(1, 0.02f);
    // One second from rest under a constant acceleration of (0, -2, 1) gives a velocity of the
    // same numbers.
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Rigidbody>("Ball")->velocity(), Vector3(0, -2, 1), 1e-4f);
    physics::setGravity({0, 0, 0});
    tw.advance(0.5f, 0.02f);
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Rigidbody>("Ball")->velocity(), Vector3(0, -2, 1), 1e-4f);
}

TEST(PhysicsSettings, BadFieldsAreNamedAndTheDefaultsKept) {
    ProjectPhysics section(R"({"gravity": "down", "solverIterations": -3, "queriesHitTriggers": 1,
                               "ignoreLayerPairs": [["Player", "Nope"], ["Enemy"], ["Enemy", 40]]})");
    test::TestWorld tw;
    EXPECT_EQ(physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_TRUE(physics::queriesHitTriggers());
    for (const char* field : {"physics.gravity: expected [x, y, z]", "physics.solverIterations: expected a number",
                              "physics.queriesHitTriggers: expected true or false",
                              "physics.ignoreLayerPairs[0]: unknown layer 'Nope'", "physics.ignoreLayerPairs[1]: expected [layer, layer]",
                              "physics.ignoreLayerPairs[2]: layer number 40 is outside 0..31"})
        EXPECT_TRUE(tw.log().contains(field)) << field;
    EXPECT_TRUE(tw.log().contains("project.json")) << "the lines name the file";
    EXPECT_FALSE(physics::getIgnoreLayerCollision(LayerMask::nameToLayer("Player"), LayerMask::nameToLayer("Carryable")))
        << "a section that is there replaces the shipped one";
}

TEST(PhysicsSettings, BrokenMeshTrianglesAndOddSizesAreSurvived) {
    test::TestWorld tw;
    auto mesh = std::make_shared<Mesh>();
    // Seen from above, the valid triangle covers the half of the square where z >= x, so the ray
    // at x -2, z 2 meets it.
    mesh->positions = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    mesh->indices = {0, 1, 2, 0, 7, 1};  // the second triangle points past the vertices
    SceneObject& ground = tw.world().createObject("Ground");
    ground.addComponent<MeshCollider>()->mesh = mesh;
    // Flat reaches from x 18 to 22 and, with its negative depth taken by magnitude, from z -2 to
    // 2. The ray at x 21, z 1 therefore lands on it.
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Flat", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 0, -4]}]},
        {"name": "Dot", "position": [30, 0, 0], "components": [{"type": "Rigidbody", "mass": -2}, {"type": "SphereCollider", "radius": 0}]}
    ]})"));
    tw.advance(0.2f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(Vector3(-2, 3, 2), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Ground");
    ASSERT_TRUE(physics::raycast(Vector3(21, 3, 1), Vector3(0, -1, 0), hit)) << "a box of zero height is a thin plate";
    EXPECT_EQ(hit.collider->sceneObject().name(), "Flat");
    Vector3 p = tw.get<Rigidbody>("Dot")->position();
    EXPECT_TRUE(std::isfinite(p.y) && p.y < 0) << "a massless dot still falls, without blowing up";
}
