/*
 * Compares rigid bodies with motion that can be worked out by hand, then covers their ties to
 * transforms, sleep, drawing and colliders. The first test runs a table of cases, each of which
 * acts on a fresh ball, steps a set number of times and checks the outcome. The later tests build
 * their own scenes and look at when a change takes effect: at the call, in the next step, or only
 * in the drawn pose. Almost all stepping uses the same fixed step, on which many expected numbers
 * depend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // the project's fixed step; one frame of it is one physics step

// A 1 m ball of the given mass at (0, 10, 0), far from anything.
std::string ball(float mass, bool gravity, const std::string& extra = "") {
    // The extra text goes straight after the useGravity value, inside the Rigidbody's braces, so
    // it must begin with a comma, as in , "drag": 2.
    return R"({"name": "Ball", "position": [0, 10, 0], "components": [
        {"type": "Rigidbody", "mass": )" + std::to_string(mass) + R"(, "useGravity": )" + (gravity ? "true" : "false") +
           extra + R"(}, {"type": "SphereCollider", "radius": 0.5}]})";
}

// One row of the table: the first three settings and the extra text build the ball, act runs once
// before any stepping, and check sees the body after the last step.
struct AnalyticCase {
    const char* name;
    float mass;
    bool gravity;
    std::string extra;  // more Rigidbody fields
    std::function<void(Rigidbody&)> act;
    // With 0 the check follows act directly, which shows what a call changes at once and what
    // waits for the step.
    int steps;
    std::function<void(Rigidbody&)> check;
};

}  // namespace

TEST(Rigidbody, AnalyticMotion) {
    const Vector3 start{0, 10, 0};
    // The expected numbers follow from the 0.02 s step. An impulse of 2 on mass 4 gives 0.5, a
    // force of 10 on mass 2 gives 10 * 0.02 / 2 = 0.1, and an acceleration of 5 gives 5 * 0.02 =
    // 0.1 whatever the mass. A drag of 2 keeps 1 - 0.04 = 0.96 of the speed in each step, so 10
    // m/s falls to about 6.65 in ten steps.
    const AnalyticCase cases[] = {
        {"free fall after 1 s", 1, true, "", [](Rigidbody&) {}, 50,
         [&](Rigidbody& rb) {
             // Fifty steps each add 9.81 * 0.02, so the speed matches g t but for rounding. The
             // position does not: it ends about 5.003 m down instead of 4.905, and the tolerance
             // below, 0.196, is twice that lead.
             EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
             // Semi-implicit Euler runs ahead of g t^2 / 2 by g t dt / 2.
             EXPECT_NEAR(rb.position().y, start.y - 4.905f, 9.81f * 1 * kStep);
             EXPECT_NEAR(rb.transform().position().y, rb.position().y, 1e-5f);
         }},
        {"impulse J on mass m gives J/m at once", 4, false, "", [](Rigidbody& rb) { rb.addForce({2, 0, 0}, ForceMode::Impulse); }, 0,
         [](Rigidbody& rb) { EXPECT_PRED_FORMAT3(test::vecNear, rb.velocity(), Vector3(0.5f, 0, 0), 1e-6f); }},
        {"continuous force over one step gives F dt / m", 2, false, "", [](Rigidbody& rb) { rb.addForce({10, 0, 0}); }, 1,
         [](Rigidbody& rb) { EXPECT_PRED_FORMAT3(test::vecNear, rb.velocity(), Vector3(0.1f, 0, 0), 1e-6f); }},
        {"a force waits for the step", 2, false, "", [](Rigidbody& rb) { rb.addForce({10, 0, 0}); }, 0,
         [](Rigidbody& rb) { EXPECT_EQ(rb.velocity(), Vector3::zero()); }},
        {"acceleration ignores mass", 7, false, "", [](Rigidbody& rb) { rb.addForce({0, 0, 5}, ForceMode::Acceleration); }, 1,
         [](Rigidbody& rb) { EXPECT_PRED_FORMAT3(test::vecNear, rb.velocity(), Vector3(0, 0, 0.1f), 1e-5f); }},
        {"velocity change ignores mass", 5, false, "", [](Rigidbody& rb) { rb.addForce({3, 0, 0}, ForceMode::VelocityChange); }, 0,
         [](Rigidbody& rb) { EXPECT_PRED_FORMAT3(test::vecNear, rb.velocity(), Vector3(3, 0, 0), 1e-6f); }},
        {"drag slows by 1 - drag dt per step", 1, false, R"(, "drag": 2)", [](Rigidbody& rb) { rb.setVelocity({10, 0, 0}); }, 10,
         [](Rigidbody& rb) { EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 - 2 * kStep, 10.f), 1e-4f); }},
        {"angular drag slows the spin", 1, false, R"(, "angularDrag": 5)", [](Rigidbody& rb) { rb.setAngularVelocity({0, 2, 0}); }, 1,
         [](Rigidbody& rb) { EXPECT_NEAR(rb.angularVelocity().y, 2 * (1 - 5 * kStep), 1e-5f); }},
        {"a kinematic body does not fall or take forces", 1, true, R"(, "isKinematic": true)",
         [](Rigidbody& rb) { rb.addForce({100, 0, 0}, ForceMode::Impulse); }, 50,
         [&](Rigidbody& rb) {
             // Compared exactly, since neither gravity nor the impulse may leave even a tiny trace
             // over the 50 steps.
             EXPECT_EQ(rb.position(), start);
             EXPECT_EQ(rb.velocity(), Vector3::zero());
         }},
        {"frozen rotation holds against a torque", 1, false,
         R"(, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true)",
         [](Rigidbody& rb) {
             rb.addTorque({5, 5, 5}, ForceMode::Impulse);
             // The push along z acts 0.5 m to the side of the ball's centre, so an unfrozen body
             // would also spin about y. Mass 1 turns the impulse of 10 into 10 m/s.
             rb.addForceAtPosition({0, 0, 10}, {0.5f, 10, 0}, ForceMode::Impulse);
         },
         25,
         [](Rigidbody& rb) {
             EXPECT_EQ(rb.angularVelocity(), Vector3::zero());
             EXPECT_PRED_FORMAT3(test::rotNear, rb.transform().rotation(), Quaternion::identity(), 1e-3f);
             EXPECT_NEAR(rb.velocity().z, 10, 1e-4f) << "the push itself still moves it";
         }},
        {"one frozen axis keeps the others free", 1, false, R"(, "freezeRotationY": true, "angularDrag": 0)",
         [](Rigidbody& rb) { rb.addTorque({2, 2, 0}, ForceMode::VelocityChange); }, 1,
         [](Rigidbody& rb) {
             // Angular drag is set to 0 in this case, so the free axis keeps its full 2 through
             // the step while the frozen one is exactly 0.
             EXPECT_NEAR(rb.angularVelocity().x, 2, 1e-4f);
             EXPECT_EQ(rb.angularVelocity().y, 0);
         }},
        {"relative force follows the body's rotation", 1, false, "",
         [](Rigidbody& rb) {
             // A yaw of 90 degrees turns the body's +z into world +x. No step follows, so the
             // relative force must already see a rotation that was set through the transform.
             rb.transform().setRotation(Quaternion::euler(0, 90, 0));
             rb.addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
         },
         0, [](Rigidbody& rb) { EXPECT_PRED_FORMAT3(test::vecNear, rb.velocity(), Vector3(1, 0, 0), 1e-5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so no velocity or pending force carries over to the next.
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(ball(c.mass, c.gravity, c.extra)));
        auto* rb = tw.get<Rigidbody>("Ball");
        ASSERT_NE(rb, nullptr);
        c.act(*rb);
        for (int i = 0; i < c.steps; ++i) tw.step(kStep);
        c.check(*rb);
    }
}

TEST(Rigidbody, ExplosionPushesNearerBodiesHarderAndNothingOutsideItsRadius) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Near", "position": [2, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]},
        {"name": "Far", "position": [4, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]},
        {"name": "Out", "position": [0, 0, 12], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]}
    ]})"));
    // The push fades in a straight line to the edge of the radius: 100 * (1 - 1.5 / 10) = 85 and
    // 100 * (1 - 3.5 / 10) = 65 at mass 1. "Out" has its nearest point at 11.5 m, beyond the 10 m
    // radius.
    for (const char* n : {"Near", "Far", "Out"}) tw.get<Rigidbody>(n)->addExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    // Measured to the nearest point of each ball: 1.5 m and 3.5 m of a 10 m radius.
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Rigidbody>("Near")->velocity(), Vector3(85, 0, 0), 1e-3f);
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<Rigidbody>("Far")->velocity(), Vector3(65, 0, 0), 1e-3f);
    EXPECT_EQ(tw.get<Rigidbody>("Out")->velocity(), Vector3::zero());

    // The upward modifier puts the centre below the explosion, so level bodies are lifted.
    auto* near = tw.get<Rigidbody>("Near");
    // Clears the 85 m/s from the first explosion, so the ratio below measures the second one
    // alone. No step has run, so the ball is still at x = 2.
    near->setVelocity({});
    near->addExplosionForce(100, {0, 0, 0}, 10, 2, ForceMode::VelocityChange);
    // Seen from 2 m below the origin, a ball at x = 2 lies as far up as it lies sideways, so y and
    // x should be about equal. Half leaves room around that.
    EXPECT_GT(near->velocity().y, 0.5f * near->velocity().x);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Pusher", "position": [0, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}]},
        {"name": "Ball", "position": [1.6, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]}
    ]})"));
    auto* pusher = tw.find("Pusher");
    auto* ball = tw.get<Rigidbody>("Ball");
    for (int i = 0; i < 30; ++i) {
        // Moves the box 0.05 m before each step, which is 2.5 m/s. The gap to the ball is 1.1 -
        // 0.5 = 0.6 m, so they meet after about 12 of the 30 steps.
        pusher->transform().setPosition({0.05f * (i + 1), 0, 0});
        tw.step(kStep);
    }
    EXPECT_NEAR(tw.get<Rigidbody>("Pusher")->position().x, 1.5f, 1e-5f);
    // The box's face ends at 1.5 + 0.5 = 2, so a ball that was really pushed has its centre beyond
    // that; left alone it would still be at 1.6.
    EXPECT_GT(ball->position().x, 2.0f) << "pushed ahead of the box";
    EXPECT_GT(ball->velocity().x, 0.5f);
}

TEST(Rigidbody, MovingTheTransformTeleportsAndKeepsTheVelocity) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(ball(1, false)));
    auto* rb = tw.get<Rigidbody>("Ball");
    rb->setVelocity({1, 0, 0});
    tw.step(kStep);
    // The jump must not count as motion: the next step starts from the new place and adds just 1 *
    // 0.02, giving 5.02, with the velocity unchanged.
    rb->transform().setPosition({5, 5, 5});
    tw.step(kStep);
    EXPECT_PRED_FORMAT3(test::vecNear, rb->position(), Vector3(5.02f, 5, 5), 1e-5f);
    EXPECT_PRED_FORMAT3(test::vecNear, rb->velocity(), Vector3(1, 0, 0), 1e-6f);
    rb->setPosition({-3, 0, 0});
    // Checked without a step, since setPosition must reach the transform at once.
    EXPECT_EQ(rb->transform().position(), Vector3(-3, 0, 0));
}

TEST(Rigidbody, MovePositionOfAKinematicBodyLandsOnTheTargetAfterOneStep) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(ball(1, true, R"(, "isKinematic": true)")));
    auto* rb = tw.get<Rigidbody>("Ball");
    // The target is 1 m away in x at the same height. Gravity is on, so landing exactly on y = 10
    // also shows that a kinematic body ignores it.
    rb->movePosition({1, 10, 0});
    tw.step(kStep);
    EXPECT_PRED_FORMAT3(test::vecNear, rb->transform().position(), Vector3(1, 10, 0), 1e-6f);
    EXPECT_PRED_FORMAT3(test::vecNear, rb->velocity(), Vector3(50, 0, 0), 1e-2f) << "1 m in one 0.02 s step";
}

TEST(Rigidbody, SleepsAtRestAndWakesWhenPushed) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Crate", "position": [0, 0.6, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}
    ]})"));
    auto* rb = tw.get<Rigidbody>("Crate");
    // The crate starts with its underside 0.1 m above the floor, so it has to fall and settle
    // before it can sleep.
    EXPECT_FALSE(rb->isSleeping());
    tw.advance(4, kStep);
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f) << "resting on the floor";
    rb->addForce({0, 0, 50}, ForceMode::Impulse);
    // Checked before the next step: the impulse itself wakes the body.
    EXPECT_FALSE(rb->isSleeping());
    tw.step(kStep);
    // 50 m/s over one step is about 1 m, so 0.1 passes even with friction at work.
    EXPECT_GT(rb->position().z, 0.1f);
    // The crate is still sliding here, so sleep has to stop it and clear the velocity, not just
    // wait for it to come to rest.
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_EQ(rb->velocity(), Vector3::zero());
}

TEST(Rigidbody, InterpolatedBodyIsDrawnAsABlendOfItsLastTwoSteps) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(ball(1, false, R"(, "interpolate": true)")));
    auto* rb = tw.get<Rigidbody>("Ball");
    rb->setVelocity({1, 0, 0});
    tw.step(kStep);   // one step to 0.02, nothing left over: drawn at the pose before it
    // The drawn pose is the previous one plus a share of the last move, and the share is the
    // unused time divided by the step. Nothing is left over here, so it is 0 + 0 * 0.02 = 0.
    EXPECT_NEAR(rb->drawnPosition().x, 0.f, 1e-6f);
    tw.step(0.01f);   // half a step's time and no step: drawn halfway through the last one
    EXPECT_NEAR(rb->position().x, 0.02f, 1e-6f);
    // 0.01 s left of a 0.02 s step is a share of one half, so the body is drawn at 0.01 while the
    // simulated position stays at 0.02.
    EXPECT_NEAR(rb->drawnPosition().x, 0.01f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().x, 0.02f, 1e-6f) << "the transform keeps the simulated pose";
    tw.step(0.01f);  // completes the second step
    EXPECT_NEAR(rb->position().x, 0.04f, 1e-6f);
    // The leftover is used up again, so the drawing is back at the start of the newest move, from
    // 0.02 to 0.04.
    EXPECT_NEAR(rb->drawnPosition().x, 0.02f, 1e-5f) << "drawn one step behind";
}

TEST(Rigidbody, SameInputsGiveTheSameResults) {
    // Builds its own world in each call, so the two runs share only their input.
    auto run = [] {
        test::TestWorld tw;
        std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "rotation": [5, 0, 3],
            "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";
        // Each box starts 0.3 m further aside, 1.1 m higher and turned 17 degrees more than the
        // one before, so the stack leans and lands off centre on a tilted floor, where small
        // differences in contact handling would grow.
        for (int i = 0; i < 6; ++i)
            objects += R"(, {"name": "C)" + std::to_string(i) + R"(", "position": [)" + std::to_string(0.3f * i) + ", " +
                       std::to_string(1 + 1.1f * i) + R"(, 0], "rotation": [0, )" + std::to_string(17 * i) +
                       R"(, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})";
        // ASSERT_TRUE would not compile here, because it returns without a value and this lambda
        // returns a vector.
        EXPECT_TRUE(tw.build("{\"objects\": [" + objects + "]}"));
        tw.advance(3, kStep);
        std::vector<float> out;
        for (int i = 0; i < 6; ++i) {
            Transform& t = tw.find("C" + std::to_string(i))->transform();
            out.insert(out.end(), {t.position().x, t.position().y, t.position().z, t.rotation().x, t.rotation().w});
        }
        return out;
    };
    auto a = run();
    auto b = run();
    // Floats are compared exactly on purpose; a tolerance would hide results that drift apart.
    EXPECT_EQ(a, b);
}

TEST(Rigidbody, ChildCollidersFormOneBodyWithItsCentreAtTheObject) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Table", "position": [0, 1, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [2, 0.2, 2]}],
         "children": [
            {"name": "LegA", "position": [-0.8, -0.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.8, 0.2]}]},
            {"name": "LegB", "position": [0.8, -0.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.8, 0.2]}]}
         ]}
    ]})"));
    auto* table = tw.get<Rigidbody>("Table");
    // The leg has no Rigidbody of its own, so its collider must belong to the one on its parent.
    EXPECT_EQ(tw.get<BoxCollider>("Table/LegA")->attachedRigidbody(), table);
    tw.advance(2, kStep);
    // The legs reach 0.9 m below the body's origin, so it comes to rest 0.9 m up.
    EXPECT_NEAR(table->position().y, 0.9f, 0.03f);
    // Both legs stand at z = 0 and are only 0.2 m deep, so a centre of mass more than 0.1 m off in
    // z would tip the table over.
    EXPECT_PRED_FORMAT3(test::rotNear, table->rotation(), Quaternion::identity(), 1.f);
}

TEST(Rigidbody, CollidersFollowTheBodiesTheyAreUnder) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Crate", "position": [0, 5, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Lid", "position": [3, 5, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Ball", "position": [6, 5, 0], "components": [{"type": "Rigidbody", "useGravity": false}]}
    ]})"));
    SceneObject* crate = tw.find("Crate");
    SceneObject* lid = tw.find("Lid");
    auto* ball = tw.get<Rigidbody>("Ball");
    // A body added to a static collider makes it fall; one switched off leaves it static.
    auto* rb = crate->addComponent<Rigidbody>();
    // Checked before any step, since adding the body must claim the existing collider at once.
    EXPECT_EQ(tw.get<BoxCollider>("Crate")->attachedRigidbody(), rb);
    // Half a second of fall is a little over 1.2 m, which takes the crate from 5 to below 4.
    tw.advance(0.5f, kStep);
    EXPECT_LT(crate->transform().position().y, 4.f);
    rb->setEnabled(false);
    // Taken after the body is switched off and compared exactly, so even one more step of falling
    // would fail the check.
    float y = crate->transform().position().y;
    tw.advance(0.5f, kStep);
    EXPECT_EQ(crate->transform().position().y, y);
    RaycastHit hit;
    EXPECT_TRUE(physics::raycast(Vector3(0, 10, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "static now";

    // Parented under a body, a collider moves with it; taken out again, it stays put.
    lid->transform().setParent(&ball->transform());
    // 2 m/s for 0.5 s carries the ball, and the lid with it, 1 m along z. The ray at x = 3, z = 1
    // then comes down on the lid's new place.
    ball->setVelocity({0, 0, 2});
    tw.advance(0.5f, kStep);
    EXPECT_NEAR(lid->transform().position().z, 1.f, 0.05f);
    ASSERT_TRUE(physics::raycast(Vector3(3, 10, 1), Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, ball);
    // From here the ball goes on to z = 2 alone, while the lid must stay at 1. The same ray finds
    // it there again, now without a body.
    lid->transform().setParent(nullptr);
    tw.advance(0.5f, kStep);
    EXPECT_NEAR(lid->transform().position().z, 1.f, 0.05f);
    EXPECT_NEAR(ball->position().z, 2.f, 0.05f);
    ASSERT_TRUE(physics::raycast(Vector3(3, 10, 1), Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}
