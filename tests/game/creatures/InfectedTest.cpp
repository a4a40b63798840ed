/*
 * Checks how the armed and the plain infected chase, strike, go home and turn into a ragdoll. Both
 * find the player by tag, so the yard's player needs no reference. The armed one reacts by
 * distance and angle, the plain one chases and swings at any range or angle tested here. A strike
 * lasts until AttackAnimationEnd, which the tests call by hand because the yard's animator has no
 * animation that could raise it.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/creatures/Infected.h"
#include "game/creatures/armedInfected.h"
#include "tests/game/creatures/CreatureTestSupport.h"

using namespace engine;
using creaturetest::Yard;
using holvane::armedInfected;
using holvane::Infected;

namespace {
const char* kArmed = R"({"type": "armedInfected"})";
}

// Home is the origin; it faces +z. Where the player stands decides what it does.
TEST(armedInfected, ChaseRangeAndReturnHome) {
    enum Goal { Player, Home, Kept };
    struct Row {
        const char* what;
        Vector3 player;
        bool follow, attack;
        Goal goal;
    };
    // The rows step outwards through the ranges: 20 m still chases, 22 m drops the chase but keeps
    // the last goal, and 26 m sends it home. The last three stand at about 1.5 m and differ in
    // angle alone, so only the one ahead gets a strike.
    const Row rows[] = {
        {"within the chase range", {0, 0, 10}, true, false, Player},
        {"at the chase range", {0, 0, 20}, true, false, Player},
        {"between chase and return range", {0, 0, 22}, false, false, Kept},
        {"beyond the return range", {0, 0, 26}, false, false, Home},
        {"close in front", {0, 0, 1.5f}, true, true, Player},
        {"close behind", {0, 0, -1.5f}, true, false, Player},
        {"close but 60 degrees off", {1.3f, 0, 0.75f}, true, false, Player},
    };
    for (const Row& r : rows) {
        Yard y(kArmed);
        auto* c = y.creature->getComponent<armedInfected>();
        // A previous goal, to tell "kept" from "home": the player was over there a moment ago.
        y.putPlayer({5, 0, 5});
        y.tw.frames(3);
        y.fired("Attack");
        // Three frames of chasing have moved it a little from home, so the rows' offsets count
        // from here and not from the origin.
        Vector3 own = y.creature->transform().position();
        c->navAgent->warp(own);  // stands still for the row
        y.putPlayer(own + r.player);
        y.tw.step();
        EXPECT_EQ(y.animator->getBool("Follow"), r.follow) << r.what;
        EXPECT_EQ(y.fired("Attack"), r.attack) << r.what;
        EXPECT_EQ(c->isAttacking, r.attack) << r.what;
        // Only a strike stops the agent; even the row that keeps its goal leaves it free to move.
        EXPECT_EQ(c->navAgent->isStopped(), r.attack) << r.what;
        // Own + offset is where the player now stands, startPosition is home, and the fixed point
        // is the goal from before the row.
        Vector3 want = r.goal == Player ? own + r.player : r.goal == Home ? c->startPosition : Vector3{5, 0, 5};
        EXPECT_LT(Vector3::distance(c->navAgent->destination(), want), 0.01f) << r.what;
    }
}

TEST(armedInfected, WalksHomeAndIdlesOnArrivalThenTheAttackEndResumes) {
    Yard y(kArmed);
    auto* c = y.creature->getComponent<armedInfected>();
    // Lured 8 m away (the player off to its side, so no strike), then the player leaves.
    y.putPlayer({8, 0, 0});
    y.tw.advance(4);
    ASSERT_GT(y.creature->transform().position().x, 6.5f);
    // About 41 m from the creature, and 40 m from its home, so the player stays beyond the return
    // range for the whole walk.
    y.putPlayer({0, 0, 40});
    // An Idle left from earlier would end the loop below at once.
    y.fired("Idle");
    bool idled = false;
    // The walk of about 8 m at 3.5 m/s takes under 3 s; 300 steps leave room, and the loop ends on
    // the first Idle.
    for (int i = 0; i < 300 && !idled; ++i) {
        y.tw.step();
        idled = y.fired("Idle");
    }
    EXPECT_TRUE(idled);
    // The yard's default stopping distance is 0.5 m, so it halts a little short of the exact spot.
    EXPECT_LT(Vector3::distance(y.creature->transform().position(), c->startPosition), 0.6f);

    // A strike stops it until the animation's end event.
    y.putPlayer(y.creature->transform().position() + Vector3{0, 0, 1.5f});
    y.tw.step();
    ASSERT_TRUE(c->isAttacking);
    y.tw.frames(5);
    EXPECT_TRUE(c->navAgent->isStopped());
    c->AttackAnimationEnd();
    EXPECT_FALSE(c->isAttacking);
    EXPECT_FALSE(c->navAgent->isStopped());
}

TEST(Infected, ChasesAtAnyRangeAndSwingsOncePerAttackAnimation) {
    Yard y(R"({"type": "Infected"})");
    auto* c = y.creature->getComponent<Infected>();
    y.putPlayer({0, 0, 300});  // far beyond any armed infected's range: still chased
    y.tw.frames(3);
    // The goal is the player's own position, even though the floor ends 30 m from the centre.
    EXPECT_LT(Vector3::distance(c->navAgent->destination(), {0, 0, 300}), 0.01f);
    EXPECT_FALSE(y.fired("Attack"));
    y.putPlayer({0, 0, -1.5f});  // behind it: the plain infected swings anyway
    y.tw.step();
    EXPECT_TRUE(y.fired("Attack"));
    y.tw.frames(5);
    EXPECT_FALSE(y.fired("Attack"));  // one swing until the animation ends
    // Stands in for the event at the end of the animation; the player is still close, so the next
    // frame swings again.
    c->AttackAnimationEnd();
    y.tw.step();
    EXPECT_TRUE(y.fired("Attack"));
}

TEST(Infected, RagdollReleasesLimbsAndReportsTheOnesWithoutBodies) {
    // Starts with a comma because the yard appends it to its list of objects. Hat has no
    // Rigidbody.
    const std::string limbs = R"(,
      {"name": "Arm", "id": "arm", "components": [{"type": "BoxCollider", "size": [0.2, 0.6, 0.2]}, {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Leg", "id": "leg", "components": [{"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Hat", "id": "hat"})";
    for (const char* type : {"Infected", "armedInfected"}) {
        // The hat stands between arm and leg in the list, so a loop that gave up at the missing
        // body would leave the leg kinematic.
        Yard y(std::string(R"({"type": ")") + type + R"(", "objectsWithBody": [{"ref": "arm"}, {"ref": "hat"}, {"ref": "leg"}]})",
               {0, 0, 0}, 0, 0.5f, limbs);
        y.tw.frames(2);
        y.tw.log().clear();
        // Called by name, so the test needs no cast to either type.
        y.creature->sendMessage("Ragdoll");
        EXPECT_FALSE(y.tw.find("Arm")->getComponent<Rigidbody>()->isKinematic) << type;
        EXPECT_FALSE(y.tw.find("Leg")->getComponent<Rigidbody>()->isKinematic) << type;  // after the bodiless one
        EXPECT_EQ(y.tw.log().count("Hat"), 1) << type;
        bool armed = std::string(type) == "armedInfected";
        // The armed one switches its animator off for the ragdoll, the plain one leaves it on.
        EXPECT_EQ(y.animator->enabled(), !armed) << type;
    }
}

// No player, no limbs: one line each, and the creature stands.
TEST(Infected, MissingPlayerOrLimbsLeaveItIdleWithOneLine) {
    {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "NavMeshGeometry", "size": [20, 0.5, 20]}]},
          {"name": "A", "components": [{"type": "NavMeshAgent"}, {"type": "Infected", "playerTag": "Hero"}]},
          {"name": "B", "position": [3, 0, 0], "components": [{"type": "NavMeshAgent"}, {"type": "armedInfected"}]}]})"));
        tw.frames(30);
        // The two types word the message differently, so each count belongs to one creature, and
        // 30 frames must not repeat it.
        EXPECT_EQ(tw.log().count("Player with tag Hero not found!"), 1);
        EXPECT_EQ(tw.log().count("Player not found!"), 1);
        EXPECT_FALSE(tw.find("A")->getComponent<NavMeshAgent>()->hasPath());
    }
    Yard y(kArmed);
    auto* c = y.creature->getComponent<armedInfected>();
    y.putPlayer({0, 0, 5});
    y.tw.frames(3);
    c->Ragdoll();
    // The second call must neither log again nor undo the first.
    c->Ragdoll();
    EXPECT_EQ(y.tw.log().count("the ragdoll has no limbs"), 1);
    EXPECT_TRUE(c->isRagdoll);
    EXPECT_TRUE(y.animator->enabled());  // nothing to fall: it keeps its pose
    Vector3 at = y.creature->transform().position();
    // The player is 5 m away, well within the chase range, so standing still for a second shows
    // that the ragdoll state has ended the chase.
    y.tw.advance(1);
    EXPECT_LT(Vector3::distance(at, y.creature->transform().position()), 0.05f);
}
