/*
 * Drives chasing, patrolling and crawling creatures through small built scenes and checks where
 * they go, how fast and what they log. Most tests use a Yard, which supplies the creature, its
 * agent and a movable player: they place the player, step the world, then read the agent's
 * destination, path or speed. The last tests cover a missing or unreachable navigation mesh, where
 * a problem must be reported once and not once per frame.
 */
#include <gtest/gtest.h>

#include "game/creatures/EnemyFollow.h"
#include "game/creatures/ExplosiveEnemy.h"
#include "game/creatures/HoleFace.h"
#include "game/creatures/InsectCrawl.h"
#include "tests/game/creatures/CreatureTestSupport.h"

using namespace engine;
using creaturetest::Yard;

namespace {
// Starts with a comma because the text is appended to the yard's own object list. The waypoints
// lie on the x axis and the start on -z, so a destination tells apart patrol, return and a player
// placed on +z.
const std::string kWaypoints = R"(,
  {"name": "W0", "id": "w0", "position": [-10, 0, 0]}, {"name": "W1", "id": "w1", "position": [10, 0, 0]},
  {"name": "Start", "id": "start", "position": [0, 0, -10]})";
// No distances are given, so the tests below rely on the follow range of 10 and the stopping
// distance of 2 that hold without them.
const char* kFollow = R"({"type": "EnemyFollow", "player": {"ref": "player"}, "Starting": {"ref": "start"},
  "waypoints": [{"ref": "w0"}, {"ref": "w1"}]})";
}  // namespace

TEST(EnemyFollow, FollowsWithinRangeHaltsCloseAndPatrolsOtherwise) {
    struct Row {
        const char* what;
        float distance;  // player along +z
        bool follows, halts;
    };
    // Both limits are inclusive: exactly 10 still follows and exactly 2 already halts. At 10.2
    // neither applies, so the agent keeps a path that does not lead to the player.
    const Row rows[] = {
        {"at the follow range", 10, true, false},
        {"just beyond it", 10.2f, false, false},
        {"at the stopping distance", 2, false, true},
        {"inside the range", 5, true, false},
    };
    for (const Row& r : rows) {
        Yard y(kFollow, {0, 0, 0}, 0, 0.5f, kWaypoints);
        auto* f = y.creature->getComponent<EnemyFollow>();
        y.putPlayer({0, 0, 1000});
        y.tw.frames(3);
        ASSERT_LT(Vector3::distance(f->navAgent->destination(), {-10, 0, 0}), 0.01f);  // the first waypoint
        Vector3 own = y.creature->transform().position();
        // With the player 1000 away the creature has begun its patrol and moved a little.
        // Distances are therefore measured from where it stands now, and the warp puts the agent
        // on that same point.
        y.agent->warp(own);
        y.putPlayer(own + Vector3{0, 0, r.distance});
        y.tw.step();
        bool toPlayer = Vector3::distance(f->navAgent->destination(), own + Vector3{0, 0, r.distance}) < 0.01f;
        EXPECT_EQ(toPlayer, r.follows) << r.what;
        // Halting means no path at all, neither a finished one nor one still being computed.
        EXPECT_EQ(!f->navAgent->hasPath() && !f->navAgent->pathPending(), r.halts) << r.what;
    }
}

TEST(EnemyFollow, PatrolLoopsAndIgnoringThePlayerIsForGood) {
    Yard y(kFollow, {0, 0, 0}, 0, 0.5f, kWaypoints);
    auto* f = y.creature->getComponent<EnemyFollow>();
    y.putPlayer({0, 0, 1000});
    y.tw.advance(4);  // reaches W0, turns to W1
    EXPECT_EQ(f->currentWaypointIndex, 1);
    y.tw.advance(7);
    EXPECT_EQ(f->currentWaypointIndex, 0);  // wrapped round

    f->IgnorePlayerAndReturnToStart();
    EXPECT_EQ(f->followRange, 0);
    // 3 m is well inside the earlier range of 10, so it is the zeroed follow range that keeps the
    // creature on its way to the start.
    y.putPlayer(y.creature->transform().position() + Vector3{0, 0, 3});
    y.tw.step();
    EXPECT_LT(Vector3::distance(f->navAgent->destination(), {0, 0, -10}), 0.01f);
    y.tw.advance(6);  // there; then back to the first waypoint, player or not
    EXPECT_LT(Vector3::distance(f->navAgent->destination(), {-10, 0, 0}), 0.01f);
}

TEST(EnemyFollow, NoWaypointsIsOneLineAndNoPatrol) {
    Yard y(R"({"type": "EnemyFollow", "player": {"ref": "player"}})");
    y.putPlayer({0, 0, 1000});
    y.tw.frames(30);
    EXPECT_EQ(y.tw.log().count("no waypoints"), 1);
    EXPECT_FALSE(y.agent->hasPath());
}

TEST(Chasers, StandAtTheStoppingDistanceInclusiveAndChaseBeyond) {
    for (const char* type : {"ExplosiveEnemy", "TurretEnemy", "HoleFace"}) {
        Yard y(std::string(R"({"type": ")") + type + R"(", "player": {"ref": "player"}})", {0, 0, 0}, 0, 2.0f);
        // The yard is given a stopping distance of 2.0f, so 2 m is the exact limit and 6 m lies
        // beyond it.
        y.putPlayer({0, 0, 2});
        y.tw.frames(3);
        EXPECT_TRUE(y.agent->isStopped()) << type;
        y.putPlayer({0, 0, 6});
        y.tw.step();
        EXPECT_FALSE(y.agent->isStopped()) << type;
        EXPECT_LT(Vector3::distance(y.agent->destination(), {0, 0, 6}), 0.01f) << type;
        y.creature->sendMessage("FreezeObject");
        EXPECT_EQ(y.agent->speed, 0) << type;
    }
}

TEST(HoleFace, WalksFiveSprintsFiveCountingOnlyChasingTime) {
    Yard y(R"({"type": "HoleFace", "player": {"ref": "player"}})", {0, 0, 0}, 0, 2.0f);
    auto* h = y.creature->getComponent<HoleFace>();
    // The player stays next to it for 3 s: the clock does not run.
    y.putPlayer({0, 0, 1});
    y.tw.advance(3, 0.05f);
    EXPECT_FLOAT_EQ(h->sprintTimer, 5);
    struct Row {
        float at;  // seconds of chasing
        bool sprinting;
        float speed;
    };
    // The switches fall at 5, 10 and 15 s, and the rows sit 0.1 s, two steps, from them: speed 3.5
    // up to 5 s, 5 up to 10 s, 3.5 again up to 15 s.
    const Row rows[] = {{4.9f, false, 3.5f}, {5.1f, true, 5}, {9.9f, true, 5}, {10.1f, false, 3.5f}, {15.1f, true, 5}};
    float t = 0;
    for (const Row& r : rows) {
        // t carries on from row to row. The small margin stops rounding in the repeated sum from
        // adding an extra step.
        while (t < r.at - 1e-4f) {
            // Keep the player well ahead so it always chases.
            y.putPlayer(y.creature->transform().position() + Vector3{0, 0, 20});
            y.tw.step(0.05f);
            t += 0.05f;
        }
        EXPECT_EQ(h->isSprinting, r.sprinting) << r.at;
        EXPECT_FLOAT_EQ(y.agent->speed, r.speed) << r.at;
    }
    EXPECT_TRUE(y.fired("Sprint"));
    EXPECT_TRUE(y.fired("Walk"));
}

TEST(InsectCrawl, CrawlsKeepingItsFacingThenTurnsInPlaceAndLoops) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "A", "id": "a", "position": [2, 0, 0], "rotation": [0, 90, 0]},
      {"name": "B", "id": "b", "position": [2, 2, 0], "rotation": [0, 90, 90]},
      {"name": "Bug", "components": [{"type": "InsectCrawl", "waypoints": [{"ref": "a"}, {"ref": "b"}], "speed": 2, "rotationSpeed": 90}]},
      {"name": "One", "id": "one", "position": [0, 0, 5], "rotation": [0, 45, 0]},
      {"name": "Lone", "position": [0, 0, 4], "components": [{"type": "InsectCrawl", "waypoints": [{"ref": "one"}]}]},
      {"name": "None", "components": [{"type": "InsectCrawl"}]}]})"));
    auto& bug = tw.find("Bug")->transform();
    // At speed 2, 0.5 s covers 1 of the 2 units to A.
    tw.advance(0.5f);
    EXPECT_NEAR(bug.position().x, 1, 0.05f);
    EXPECT_LT(Quaternion::angle(bug.rotation(), Quaternion::identity()), 0.01f);  // keeps its facing
    tw.advance(0.6f);
    EXPECT_NEAR(bug.position().x, 2, 1e-3f);
    tw.advance(1.2f);  // 90 degrees at 90 per second
    auto* c = tw.find("Bug")->getComponent<InsectCrawl>();
    EXPECT_EQ(c->currentWaypointIndex, 1);
    // The crawl to A takes 1 s and the turn another 1 s, so at 2.3 s the bug is already on its way
    // to B, yet it still has A's rotation because it does not turn while crawling.
    EXPECT_LT(Quaternion::angle(bug.rotation(), tw.find("A")->transform().rotation()), 1e-3f);
    // A and B share x = 2, so wherever the bug is on its loop, x stays the same.
    tw.advance(10);
    // Round and round: never off its route.
    EXPECT_NEAR(bug.position().x, 2, 1e-3f);
    // One waypoint: it arrives, turns and stays.
    tw.advance(30);
    auto& lone = tw.find("Lone")->transform();
    EXPECT_LT(Vector3::distance(lone.position(), {0, 0, 5}), 1e-3f);
    EXPECT_LT(Quaternion::angle(lone.rotation(), tw.find("One")->transform().rotation()), 1e-3f);
    EXPECT_EQ(tw.log().count("InsectCrawl on None: no waypoints"), 1);
}

TEST(Creatures, WithoutANavigationMeshOneLineAndIdle) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Player", "id": "player", "tag": "Player", "position": [0, 0, 5]},
      {"name": "Worker", "components": [{"type": "NavMeshAgent"}, {"type": "Infected"}]}]})"));
    tw.frames(60);
    EXPECT_EQ(tw.log().count("Infected on Worker: no navigation mesh under it"), 1);
    EXPECT_LT(tw.find("Worker")->transform().position().magnitude(), 1e-4f);
}

TEST(Creatures, OffTheMeshTheAgentSaysSoOnceAndTheCreatureStands) {
    Yard y(R"({"type": "Mannequin", "player": {"ref": "player"}})", {0, 0, 0});
    // Standing on a ledge far above the floor: not on the mesh.
    y.creature->transform().setPosition({0, 40, 0});
    y.tw.frames(60);
    EXPECT_EQ(y.tw.log().count("not close enough to the navigation mesh"), 1);
    EXPECT_NEAR(y.creature->transform().position().y, 40, 1e-3f);
}

TEST(Creatures, APlayerOffTheMeshIsWaitedForAtTheNearestPointWithOneLine) {
    // The player stands on a crate 3 m up, 8 m off.
    Yard y(R"({"type": "ExplosiveEnemy", "player": {"ref": "player"}})", {0, 0, 0}, 0, 0.5f,
           R"(, {"name": "Crate", "position": [8, 1.5, 0], "components": [{"type": "NavMeshGeometry", "size": [2, 3, 2]}]})");
    // The crate is 3 high and centred at 1.5, so its top is at 3; its near side is at x = 8 - 1 =
    // 7, the limit for a creature on the floor.
    y.putPlayer({8, 4, 0});
    y.tw.advance(6);
    EXPECT_EQ(y.tw.log().count("ExplosiveEnemy on Creature: its destination is off the navigation mesh"), 1);
    Vector3 at = y.creature->transform().position();
    EXPECT_NEAR(at.x, 6.1f, 0.4f) << "at the crate's foot, short by its stopping distance";
    y.tw.advance(2);
    EXPECT_LT(Vector3::distance(at, y.creature->transform().position()), 0.05f) << "and it stays there";
}
