/*
 * Puts a DollSpider or a Mannequin into a yard, places the player by hand and checks what the
 * creature does in the next frame. The first frames run with the player 1000 m off, so the
 * creature starts up undisturbed before the real position is set. Results are read from the
 * animator's triggers, which stay set until read, and from the agent's destination, speed and
 * stopped state. Timed tests then run on to see a strike end.
 */
#include <gtest/gtest.h>

#include "game/creatures/DollSpider.h"
#include "game/creatures/Mannequin.h"
#include "tests/game/creatures/CreatureTestSupport.h"

using namespace engine;
using creaturetest::Yard;
using holvane::DollSpider;
using holvane::Mannequin;

namespace {
// The ref resolves to the id "player" that the yard gives its player object.
const char* kSpider = R"({"type": "DollSpider", "player": {"ref": "player"}})";
}

// The spider's home is the origin. Rows: where it stands (moved there after its first
// frame), which way it faces, where the player is; what it does in that frame.
TEST(DollSpider, DetectionStrikeAndReturnHome) {
    enum Act { Runs, Strikes, Idles, GoesHome };
    struct Row {
        const char* what;
        Vector3 spider;
        float yaw;
        Vector3 player;
        Act act;
    };
    // Each pair of rows pins one condition: at 1.5 m only the facing differs, and with the player
    // 6 m away only the distance from home differs. The idling row at 0.8 m lies inside the 1 m
    // stopping distance passed to the yard.
    const Row rows[] = {
        {"4 m off, facing away: runs at the player", {0, 0, 0}, 180, {0, 0, 4}, Runs},
        {"1.5 m off, facing it: strikes", {0, 0, 0}, 0, {0, 0, 1.5f}, Strikes},
        {"1.5 m off, facing away: runs", {0, 0, 0}, 180, {0, 0, 1.5f}, Runs},
        {"0.8 m off, facing away, inside the stopping distance: idles", {0, 0, 0}, 180, {0, 0, 0.8f}, Idles},
        {"12 m from home, player 6 m away: goes home", {12, 0, 0}, 0, {18, 0, 0}, GoesHome},
        {"8 m from home, player 6 m away: idles", {8, 0, 0}, 0, {14, 0, 0}, Idles},
    };
    for (const Row& r : rows) {
        Yard y(kSpider, {0, 0, 0}, r.yaw, 1.0f);
        auto* s = y.creature->getComponent<DollSpider>();
        y.putPlayer({0, 0, 1000});
        y.tw.frames(3);
        // The spider started at the origin, so warping it now leaves its home there.
        ASSERT_TRUE(s->navAgent->warp(r.spider));
        // The wait may have set Idle, and a trigger stays set; without this the row could pass on
        // an old one.
        y.fired("Idle");
        y.putPlayer(r.player);
        y.tw.step();
        EXPECT_EQ(y.fired("Attack"), r.act == Strikes) << r.what;
        EXPECT_EQ(s->isAttacking, r.act == Strikes) << r.what;
        // Chasing and going home both set Run; the destination checks below tell them apart.
        EXPECT_EQ(y.fired("Run"), r.act == Runs || r.act == GoesHome) << r.what;
        EXPECT_EQ(y.fired("Idle"), r.act == Idles) << r.what;
        if (r.act == Runs) {
            EXPECT_LT(Vector3::distance(s->navAgent->destination(), r.player), 0.01f) << r.what;
        }
        if (r.act == GoesHome) {
            EXPECT_LT(Vector3::distance(s->navAgent->destination(), {0, 0, 0}), 0.01f) << r.what;
        }
        if (r.act == Idles) {
            EXPECT_TRUE(s->navAgent->isStopped()) << r.what;
        }
    }
}

TEST(DollSpider, StrikeScuttlesOffThenComesBack) {
    Yard y(kSpider, {0, 0, 0}, 0, 1.0f);
    auto* s = y.creature->getComponent<DollSpider>();
    y.putPlayer({0, 0, 1.5f});
    y.tw.frames(3);
    ASSERT_TRUE(s->isAttacking);
    y.tw.advance(0.1f);
    Vector3 away = s->navAgent->destination();
    EXPECT_NEAR(away.y, y.creature->transform().position().y, 0.1f);
    // The spot is checked only for its height and for lying within about 10 m, since its direction
    // is left open.
    EXPECT_LE(Vector3::distance(away, y.creature->transform().position()), 10.5f);
    EXPECT_TRUE(y.fired("Run"));
    // With the 0.1 s above, 1.3 s have passed since the strike was seen.
    y.tw.advance(1.2f);
    EXPECT_FALSE(s->isAttacking);
}

TEST(Mannequin, StrikesOnlyAheadFreezesAndComesBackAtFullPace) {
    struct Row {
        const char* what;
        Vector3 player;
        bool strikes;
    };
    const Row rows[] = {
        {"1.5 m straight ahead", {0, 0, 1.5f}, true},
        {"1.5 m, 60 degrees off", {1.3f, 0, 0.75f}, false},
        {"1.5 m behind", {0, 0, -1.5f}, false},
    };
    for (const Row& r : rows) {
        Yard y(R"({"type": "Mannequin", "player": {"ref": "player"}, "agentSpeed": 2})", {0, 0, 0}, 0, 1.0f);
        auto* m = y.creature->getComponent<Mannequin>();
        y.putPlayer({0, 0, 1000});
        y.tw.frames(3);
        // The yard's agent is given 3.5, so a 2 here shows that agentSpeed was applied.
        EXPECT_FLOAT_EQ(m->navAgent->speed, 2);
        y.putPlayer(r.player);
        y.tw.step();
        EXPECT_EQ(y.fired("Attack"), r.strikes) << r.what;
        // What follows concerns the strike alone.
        if (!r.strikes) continue;
        EXPECT_EQ(m->navAgent->speed, 0) << r.what;
        y.tw.log().clear();
        float t = 0;
        // Counts the strike's length in steps of 1/60 s. The limit of 1 s ends the loop if the
        // strike does not, and the checks below then fail.
        for (; m->isAttacking && t < 1; t += 1.f / 60) y.tw.step();
        EXPECT_NEAR(t, 0.5f, 0.05f);
        EXPECT_FALSE(m->isAttacking);
        EXPECT_EQ(y.tw.log().count("Attacking the player!"), 1);
        EXPECT_FLOAT_EQ(m->navAgent->speed, 3.5f);  // not the scene's 2
    }
}

TEST(Mannequin, WithoutAPlayerLogsOnceAndStands) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [{"name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "NavMeshGeometry", "size": [20, 0.5, 20]}]},
      {"name": "M", "components": [{"type": "NavMeshAgent"}, {"type": "Mannequin"}]},
      {"name": "S", "position": [3, 0, 0], "components": [{"type": "NavMeshAgent"}, {"type": "DollSpider"}]}]})"));
    tw.frames(20);
    // One line from each of the two creatures: 20 frames must not repeat it.
    EXPECT_EQ(tw.log().count("Player reference not set in EnemyFollow script!"), 2);
    EXPECT_FALSE(tw.find("M")->getComponent<NavMeshAgent>()->hasPath());
}
