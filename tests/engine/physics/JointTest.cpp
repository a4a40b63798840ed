#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
constexpr float kStep = 0.02f;

class BreakListener : public Behaviour {
    NL_CLASS(BreakListener, Behaviour)
public:
    float heard = -1;
    void OnJointBreak(float force) { heard = force; }
};
NL_REGISTER(BreakListener) { c.op("OnJointBreak", &BreakListener::OnJointBreak); }
}  // namespace

TEST(Joints, FixedJointHoldsTwoBodiesTogetherAndLetsGoWhenDestroyed) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Hook", "position": [0, 5, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
                                                              {"type": "FixedJoint"}]},
        {"name": "Load", "position": [1.5, 4, 0], "rotation": [0, 30, 0], "components": [
            {"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider"},
            {"type": "FixedJoint", "connectedBody": {"path": "/Hook"}}]}
    ]})"));
    auto* hook = tw.get<Rigidbody>("Hook");
    auto* load = tw.get<Rigidbody>("Load");
    tw.advance(2, kStep);
    // The hook is held to the world, the load to the hook, in the poses they started in.
    EXPECT_PRED_FORMAT3(test::vecNear, hook->position(), Vector3(0, 5, 0), 0.02f);
    EXPECT_PRED_FORMAT3(test::vecNear, load->position(), Vector3(1.5f, 4, 0), 0.03f);
    EXPECT_PRED_FORMAT3(test::rotNear, load->rotation(), Quaternion::euler(0, 30, 0), 1.f);

    tw.world().destroy(tw.get<FixedJoint>("Load"));
    tw.step(kStep);
    tw.advance(0.5f, kStep);
    EXPECT_LT(load->position().y, 3.f) << "free to fall once its joint is gone";
    EXPECT_PRED_FORMAT3(test::vecNear, hook->position(), Vector3(0, 5, 0), 0.02f);
}

TEST(Joints, FixedJointBreaksPastItsBreakForce) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Plug", "position": [0, 2, 0], "components": [{"type": "Rigidbody", "mass": 50}, {"type": "BoxCollider"},
            {"type": "FixedJoint", "breakForce": 100}, {"type": "BreakListener"}]}
    ]})"));
    tw.advance(0.2f, kStep);  // 50 kg pulls with 490 N
    EXPECT_EQ(tw.get<FixedJoint>("Plug"), nullptr);
    EXPECT_EQ(tw.get<BreakListener>("Plug")->heard, 100);
    EXPECT_LT(tw.get<Rigidbody>("Plug")->position().y, 2.f);
}

TEST(Joints, SpringJointKeepsItsDistanceBetweenMinAndMax) {
    struct Case {
        const char* name;
        float startDistance;
    };
    for (const Case& c : {Case{"stretched", 4.f}, Case{"squeezed", 0.5f}, Case{"in range", 1.5f}}) {
        SCOPED_TRACE(c.name);
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(R"({"objects": [
            {"name": "Anchor", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1}]},
            {"name": "Bob", "position": [)" + std::to_string(c.startDistance) + R"(, 0, 0], "components": [
                {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.1},
                {"type": "SpringJoint", "connectedBody": {"path": "/Anchor"}, "autoConfigureConnectedAnchor": false,
                 "spring": 200, "damper": 5, "minDistance": 1, "maxDistance": 2}]}
        ]})"));
        tw.advance(4, kStep);
        float d = tw.get<Rigidbody>("Bob")->position().magnitude();
        EXPECT_GE(d, 1.f - 0.05f);
        EXPECT_LE(d, 2.f + 0.05f);
        if (c.startDistance == 1.5f) {
            EXPECT_FLOAT_EQ(d, 1.5f) << "no force inside the range";
        }
    }
}

TEST(Joints, SpringPendulumStaysStableWithStiffSpringsOnLightBodies) {
    // The cable's settings (spring 200, damper 0.2, 0.3 m links) on 10 g bodies: explicit
    // springs this stiff would blow up at a 0.02 s step.
    test::TestWorld tw;
    std::string objects = R"({"name": "Top", "components": [{"type": "Rigidbody", "isKinematic": true}]})";
    std::string previous = "/Top";
    for (int i = 1; i <= 5; ++i) {
        std::string name = "P" + std::to_string(i);
        objects += R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(0.3f * i) + R"(, 0, 0], "components": [
            {"type": "Rigidbody", "mass": 0.01}, {"type": "SphereCollider", "radius": 0.05},
            {"type": "SpringJoint", "connectedBody": {"path": ")" + previous + R"("}, "autoConfigureConnectedAnchor": false,
             "spring": 200, "damper": 0.2, "minDistance": 0.3, "maxDistance": 0.3}]})";
        previous = "/" + name;
    }
    ASSERT_TRUE(tw.build("{\"objects\": [" + objects + "]}"));
    float lowest = 0, worstStretch = 0;
    for (int frame = 0; frame < 250; ++frame) {
        tw.step(kStep);
        Vector3 previous = Vector3::zero();
        for (int i = 1; i <= 5; ++i) {
            Vector3 p = tw.get<Rigidbody>("P" + std::to_string(i))->position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << frame;
            worstStretch = std::max(worstStretch, std::fabs(Vector3::distance(p, previous) - 0.3f));
            previous = p;
        }
        lowest = std::min(lowest, previous.y);
    }
    EXPECT_LT(worstStretch, 0.05f) << "every link keeps close to its 0.3 m";
    EXPECT_LT(lowest, -1.2f) << "the chain swings down under its weight";
}
