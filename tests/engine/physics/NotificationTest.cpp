#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/engine/physics/PhysicsProbe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using test::PhysicsProbe;

namespace {
constexpr float kStep = 0.02f;
using Events = std::vector<std::string>;

// A 2 m trigger cube at the origin and a ball that flies through it along x at 5 m/s.
const char* kFlyThrough = R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "PhysicsProbe"}]},
    {"name": "Ball", "position": [-3, 0, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}, {"type": "PhysicsProbe"}]}
]})";
}  // namespace

TEST(PhysicsNotifications, BodyPassingThroughATriggerEntersStaysAndExitsOnce) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(kFlyThrough));
    tw.get<Rigidbody>("Ball")->setVelocity({5, 0, 0});
    tw.advance(1.6f, kStep);
    auto* zone = tw.get<PhysicsProbe>("Zone");
    auto* ball = tw.get<PhysicsProbe>("Ball");
    EXPECT_EQ(zone->folded(), (Events{"trigger enter Ball", "trigger stay Ball", "trigger exit Ball"}));
    EXPECT_EQ(ball->folded(), (Events{"trigger enter Zone", "trigger stay Zone", "trigger exit Zone"}));
    // Overlapping from x = -1.5 to 1.5: 3 m at 5 m/s is 0.6 s, 30 steps of which the first enters.
    EXPECT_NEAR(zone->count("trigger stay Ball"), 29, 2);
    EXPECT_EQ(zone->count("contact enter Ball"), 0) << "a trigger never makes contacts";
    EXPECT_NEAR(tw.get<Rigidbody>("Ball")->velocity().x, 5, 1e-4f) << "nor stops what passes through";
}

TEST(PhysicsNotifications, ContactNormalsPointAwayFromTheOtherSurface) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "PhysicsProbe"}]},
        {"name": "Wall", "position": [3.5, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 20]}, {"type": "PhysicsProbe"}]},
        {"name": "Ball", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
            {"type": "SphereCollider", "radius": 0.5}, {"type": "PhysicsProbe"}]}
    ]})"));
    auto* ball = tw.get<PhysicsProbe>("Ball");
    tw.advance(1, kStep);
    ASSERT_EQ(ball->count("contact enter Floor"), 1);
    EXPECT_PRED_FORMAT3(test::vecNear, ball->enterNormals[0], Vector3(0, 1, 0), 1e-3f);
    EXPECT_GT(ball->relativeVelocities[0].y, 1.f) << "seen from the falling ball, the floor comes up at it";
    ASSERT_EQ(tw.get<PhysicsProbe>("Floor")->enterNormals.size(), 1u);
    EXPECT_PRED_FORMAT3(test::vecNear, tw.get<PhysicsProbe>("Floor")->enterNormals[0], Vector3(0, -1, 0), 1e-3f);
    EXPECT_GT(ball->count("contact stay Floor"), 10);

    tw.get<Rigidbody>("Ball")->setVelocity({6, 0, 0});
    tw.advance(1, kStep);
    ASSERT_EQ(ball->count("contact enter Wall"), 1);
    EXPECT_PRED_FORMAT3(test::vecNear, ball->enterNormals[1], Vector3(-1, 0, 0), 1e-2f);
}

TEST(PhysicsNotifications, ChildCollidersTellTheirOwnObjectAndTheBodys) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Stool", "position": [0, 1, 0], "components": [{"type": "Rigidbody"}, {"type": "PhysicsProbe"}], "children": [
            {"name": "Leg", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]},
                                                                   {"type": "PhysicsProbe"}]}]}
    ]})"));
    tw.advance(1, kStep);
    EXPECT_EQ(tw.get<PhysicsProbe>("Stool")->count("contact enter Floor"), 1);
    EXPECT_EQ(tw.get<PhysicsProbe>("Stool/Leg")->count("contact enter Floor"), 1);
}

TEST(PhysicsNotifications, IgnoredLayerPairsAndColliderPairsNeverTouch) {
    const char* scene = R"({"objects": [
        {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "PhysicsProbe"}]},
        {"name": "Ball", "layer": "Enemy", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}, {"type": "PhysicsProbe"}]}
    ]})";
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode == 0 ? "layer pair" : "collider pair");
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(scene));
        if (mode == 0) {
            physics::ignoreLayerCollision(LayerMask::nameToLayer("Ground"), LayerMask::nameToLayer("Enemy"));
            EXPECT_TRUE(physics::getIgnoreLayerCollision(LayerMask::nameToLayer("Enemy"), LayerMask::nameToLayer("Ground")));
        } else {
            physics::ignoreCollision(*tw.get<BoxCollider>("Floor"), *tw.get<SphereCollider>("Ball"));
        }
        tw.advance(1, kStep);
        EXPECT_LT(tw.get<Rigidbody>("Ball")->position().y, -1.f) << "fell through the floor";
        EXPECT_TRUE(tw.get<PhysicsProbe>("Ball")->events.empty());
        EXPECT_TRUE(tw.get<PhysicsProbe>("Floor")->events.empty());
    }
    // The project's own matrix: what the player carries does not collide with the player.
    test::TestWorld tw;
    EXPECT_TRUE(physics::getIgnoreLayerCollision(LayerMask::nameToLayer("Player"), LayerMask::nameToLayer("Carryable")));
    EXPECT_FALSE(physics::getIgnoreLayerCollision(LayerMask::nameToLayer("Player"), LayerMask::nameToLayer("Default")));
}

TEST(PhysicsNotifications, IgnoringAPairWhileTouchingEndsTheContact) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Ball", "position": [0, 0.5, 0], "components": [
            {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5}, {"type": "PhysicsProbe"}]}
    ]})"));
    tw.advance(0.5f, kStep);
    auto* probe = tw.get<PhysicsProbe>("Ball");
    ASSERT_EQ(probe->count("contact enter Floor"), 1);
    physics::ignoreCollision(*tw.get<BoxCollider>("Floor"), *tw.get<SphereCollider>("Ball"));
    tw.advance(0.5f, kStep);
    EXPECT_EQ(probe->count("contact exit Floor"), 1);
    EXPECT_LT(tw.get<Rigidbody>("Ball")->position().y, 0.f);
}

TEST(PhysicsNotifications, DestroyedOrDisabledMidContactGetExitsAndNoLaterCalls) {
    // Destroying the ball: the zone hears it leave; the ball's own probe hears nothing after.
    {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(kFlyThrough));
        tw.get<Rigidbody>("Ball")->transform().setPosition({0, 0, 0});
        tw.step(kStep);
        auto* zone = tw.get<PhysicsProbe>("Zone");
        auto* ball = tw.get<PhysicsProbe>("Ball");
        ASSERT_EQ(zone->events, (Events{"trigger enter Ball"}));
        tw.world().destroy(ball->sceneObject());
        tw.step(kStep);  // a doomed collider hears and causes no more stays; the exit comes with its end
        EXPECT_EQ(zone->events, (Events{"trigger enter Ball", "trigger exit Ball"}));
        tw.step(kStep);
        EXPECT_EQ(zone->events.size(), 2u);
        EXPECT_EQ(tw.find("Ball"), nullptr);
    }
    // Disabling the zone's collider: both sides hear the exit at once.
    {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(kFlyThrough));
        tw.get<Rigidbody>("Ball")->transform().setPosition({0, 0, 0});
        tw.step(kStep);
        auto* zone = tw.get<PhysicsProbe>("Zone");
        auto* ball = tw.get<PhysicsProbe>("Ball");
        tw.get<BoxCollider>("Zone")->setEnabled(false);
        EXPECT_EQ(zone->events, (Events{"trigger enter Ball", "trigger exit Ball"}));
        EXPECT_EQ(ball->events, (Events{"trigger enter Zone", "trigger exit Zone"}));
        tw.step(kStep);
        EXPECT_EQ(ball->events.size(), 2u);
        // Enabled again while still inside: a fresh enter.
        tw.get<BoxCollider>("Zone")->setEnabled(true);
        tw.step(kStep);
        EXPECT_EQ(ball->events.back(), "trigger enter Zone");
    }
    // Deactivating the ball's object: the zone hears the exit; the ball's inactive probe does not.
    {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(kFlyThrough));
        tw.get<Rigidbody>("Ball")->transform().setPosition({0, 0, 0});
        tw.step(kStep);
        auto* ball = tw.get<PhysicsProbe>("Ball");
        ball->sceneObject().setActive(false);
        EXPECT_EQ(tw.get<PhysicsProbe>("Zone")->events.back(), "trigger exit Ball");
        EXPECT_EQ(ball->events, (Events{"trigger enter Zone"}));
    }
}

namespace {
// Destroys whatever enters it and switches its own collider off.
class Shredder : public Behaviour {
    NL_CLASS(Shredder, Behaviour)
public:
    int entered = 0;
    void onTriggerEnter(Collider& other) override {
        ++entered;
        world().destroy(other.sceneObject());
        getComponent<Collider>()->setEnabled(false);
    }
};
NL_REGISTER(Shredder) {}
}  // namespace

TEST(PhysicsNotifications, GameCodeMayDestroyAndDisableFromInsideANotification) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}, {"type": "Shredder"},
                                        {"type": "PhysicsProbe"}]},
        {"name": "A", "position": [-1, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"},
                                                          {"type": "PhysicsEventLog", "label": "doomed A"}]},
        {"name": "B", "position": [1, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"},
                                                          {"type": "PhysicsProbe"}]}
    ]})"));
    auto* b = tw.get<PhysicsProbe>("B");
    auto* zone = tw.get<PhysicsProbe>("Zone");
    tw.step(kStep);  // A is freed at the end of this frame: it reports through the log
    EXPECT_EQ(tw.get<Shredder>("Zone")->entered, 1) << "its collider went off after the first entry";
    // The zone's other behaviours still hear the entry the shredder reacted to, then its end;
    // B's entry was never told, so neither is an exit; the doomed A hears nothing.
    EXPECT_EQ(zone->events, (Events{"trigger enter A", "trigger exit A"}));
    EXPECT_FALSE(tw.log().contains("doomed A"));
    EXPECT_TRUE(b->events.empty());
    tw.step(kStep);
    EXPECT_EQ(tw.find("A"), nullptr);
    ASSERT_NE(tw.find("B"), nullptr);
}

namespace {
// Writes down the exits it hears in a list that outlives the world.
class ExitTally : public Behaviour {
    NL_CLASS(ExitTally, Behaviour)
public:
    static inline Events heard;
    void onTriggerExit(Collider& other) override { heard.push_back("trigger exit " + other.sceneObject().name()); }
    void onContactExit(const Collision& c) override { heard.push_back("contact exit " + c.collider->sceneObject().name()); }
};
NL_REGISTER(ExitTally) {}
}  // namespace

TEST(PhysicsNotifications, TearingTheWorldDownMidContactSendsNoExits) {
    struct Case {
        const char* what;
        const char* scene;  // "Ball" touches "Other" after a few steps
        const char* exitKind;
    };
    const Case cases[] = {
        {"trigger", R"({"objects": [
            {"name": "Other", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "ExitTally"}]},
            {"name": "Ball", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5},
                                            {"type": "ExitTally"}]}]})",
         "trigger exit"},
        {"contact", R"({"objects": [
            {"name": "Other", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "ExitTally"}]},
            {"name": "Ball", "position": [0, 0.5, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.5},
                                                                  {"type": "ExitTally"}]}]})",
         "contact exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kind = c.exitKind;
        // Destroyed with the world while touching: clean-up, not a game event.
        {
            auto tw = std::make_unique<test::TestWorld>();
            ASSERT_TRUE(tw->build(c.scene));
            tw->advance(0.2f, kStep);
            ExitTally::heard.clear();
            tw.reset();
            EXPECT_EQ(ExitTally::heard, Events{});
        }
        // The same touch ended in play still tells both sides.
        {
            test::TestWorld tw;
            ASSERT_TRUE(tw.build(c.scene));
            tw.advance(0.2f, kStep);
            ExitTally::heard.clear();
            tw.get<SphereCollider>("Ball")->setEnabled(false);
            EXPECT_EQ(ExitTally::heard, (Events{kind + " Ball", kind + " Other"}));
            ExitTally::heard.clear();
        }
    }
}
