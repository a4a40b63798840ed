#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/engine/physics/PhysicsProbe.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.f / 60.f;

// A floor, and a walker standing on it with its feet at y = 0 (0.4 m wide, 1.8 m tall).
std::string world(const std::string& more) {
    return R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Walker", "position": [0, 0.08, 0], "components": [
            {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]})" +
           more + "]}";
}

// Walks with `velocity` plus a little gravity for `seconds`, one Move per frame.
void walk(test::TestWorld& tw, CharacterController& cc, const Vector3& velocity, float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
        cc.Move((velocity + Vector3(0, -2, 0)) * kFrame);
        tw.step(kFrame);
    }
}
}  // namespace

TEST(CharacterController, StandsOnTheFloorAndFallsOffItsEdge) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(world("")));
    auto* cc = tw.get<CharacterController>("Walker");
    walk(tw, *cc, {}, 0.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & CharacterController::Below);
    float y = cc->transform().position().y;
    EXPECT_NEAR(y, cc->skinWidth, 0.01f) << "feet a skin's width above the floor";
    cc->transform().setPosition({0, 3, 0});
    cc->Move({0, -0.05f, 0});
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 2.95f, 1e-4f);
    EXPECT_PRED_FORMAT3(test::vecNear, cc->velocity(), Vector3(0, -0.05f / kFrame, 0), 1e-2f);
}

TEST(CharacterController, SlidesAlongAWall) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(world(R"(, {"name": "Wall", "position": [1.5, 1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 2, 20]}]})")));
    auto* cc = tw.get<CharacterController>("Walker");
    walk(tw, *cc, {3, 0, 3}, 1);
    Vector3 p = cc->transform().position();
    EXPECT_LE(p.x, 1.0f - 0.4f + 1e-3f) << "held back by the wall's face at x = 1";
    EXPECT_GT(p.x, 0.4f);
    EXPECT_GT(p.z, 2.5f) << "kept going along it";
    EXPECT_TRUE(cc->isGrounded());
}

TEST(CharacterController, ClimbsLowStepsAndWalkableSlopesButNotSteepOnes) {
    struct Case {
        const char* name;
        std::string obstacle;  // in front of the walker, along +z
        bool climbs;
    };
    const Case cases[] = {
        {"a 0.2 m step", R"({"name": "Step", "position": [0, 0.1, 4], "components": [{"type": "BoxCollider", "size": [4, 0.2, 6]}]})", true},
        {"a 0.5 m ledge", R"({"name": "Ledge", "position": [0, 0.25, 4], "components": [{"type": "BoxCollider", "size": [4, 0.5, 6]}]})", false},
        {"a 30 degree slope", R"({"name": "Ramp", "position": [0, 0, 2.5], "rotation": [-30, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 6]}]})", true},
        {"a 60 degree slope", R"({"name": "Ramp", "position": [0, 0, 3], "rotation": [-60, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 6]}]})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(world(", " + c.obstacle)));
        auto* cc = tw.get<CharacterController>("Walker");
        walk(tw, *cc, {0, 0, 2}, 2);
        float y = cc->transform().position().y;
        if (c.climbs) EXPECT_GT(y, 0.15f) << "now higher than the floor";
        else EXPECT_LT(y, 0.1f + 1e-3f) << "still on the floor";
        EXPECT_TRUE(cc->isGrounded());
    }
}

TEST(CharacterController, BlocksBodiesAndTriggersNoticeItAndItCanBeSwitchedOff) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(world(R"(,
        {"name": "Zone", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "size": [2, 2, 1], "isTrigger": true},
                                                             {"type": "PhysicsProbe"}]},
        {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]})")));
    auto* cc = tw.get<CharacterController>("Walker");
    walk(tw, *cc, {}, 1);
    // The head is 1.88 m up; the crate settles on its round top, tilted.
    EXPECT_GT(tw.get<Rigidbody>("Crate")->position().y, 1.8f) << "the crate lands on the walker's head";

    walk(tw, *cc, {0, 0, 3}, 1);
    EXPECT_EQ(tw.get<test::PhysicsProbe>("Zone")->folded().front(), "trigger enter Walker");

    // Switched off, it is out of the world: a teleport by its transform and back on.
    cc->setEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CharacterController::None);
    cc->transform().setPosition({10, 0.08f, 10});
    cc->setEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(Vector3(10, 5, 10), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, cc);
}
