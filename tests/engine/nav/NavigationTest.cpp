/*
 * Runs navigation end to end: a small scene is built, a mesh is baked from it, and paths and
 * agents are checked on the result. Agents are driven by stepping the world, since a new
 * destination is only turned into a path on a later step. Most tests share one yard whose central
 * block forces a detour and whose raised island cannot be reached. The remaining tests cover the
 * bake itself: its memory and file caches, bad input, and geometry taken from colliders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A 20 x 20 m floor (top at y = 0) with a 4 x 2 x 8 m block in the middle and, off to one
// side, a 3 x 3 m platform 3 m up that nothing reaches.
const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "NavMeshGeometry", "size": [20, 0.5, 20]}]},
  {"name": "Block", "position": [0, 1, 0], "components": [{"type": "NavMeshGeometry", "size": [4, 2, 8], "walkable": false}]},
  {"name": "Island", "position": [30, 3, 0], "components": [{"type": "NavMeshGeometry", "size": [3, 0.5, 3]}]}
]})";

// Builds the yard and bakes it, so a test starts with a usable mesh. nav is borrowed from the
// world that tw holds and must not be used after the Yard is gone.
struct Yard {
    test::TestWorld tw;
    NavigationSystem* nav = nullptr;
    Yard() {
        EXPECT_TRUE(tw.build(kYard));
        nav = &NavigationSystem::of(tw.world());
        // This has to be set before bake(), so that the mesh file lands in the test world's own
        // data directory.
        nav->cacheDirectory = tw.dataDir() / "navmesh";
        EXPECT_TRUE(nav->bake());
    }
    // Adds a walker to the yard. The component belongs to its object in the world, so the
    // reference is only good while the Yard lives.
    NavMeshAgent& agent(Vector3 at, float stopping = 0) {
        auto& o = tw.world().createObject("Walker");
        o.transform().setPosition(at);
        auto* a = o.addComponent<NavMeshAgent>();
        a->stoppingDistance = stopping;
        return *a;
    }
    // Steps until the agent stands within `stop` of its destination (or `limit` seconds).
    float walk(NavMeshAgent& a, float limit = 20.f) {
        // Returns the simulated seconds, counting 1/60 for each step before the one that met the
        // condition. On a timeout it returns about the limit without failing, so callers must
        // check where the agent ended up.
        float t = 0;
        for (; t < limit; t += 1.f / 60.f) {
            tw.step();
            // All three conditions are needed: the remaining distance means nothing until the path
            // is found, and an agent within its stopping distance may still be braking.
            if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance && a.velocity().magnitude() < 1e-3f) break;
        }
        return t;
    }
};

// Is p inside the block grown by the agents' radius (minus a little slack)?
bool insideBlock(const Vector3& p, float r) { return std::fabs(p.x) < 2 + r - 0.1f && std::fabs(p.z) < 4 + r - 0.1f; }

}  // namespace

TEST(NavMesh, PathGoesAroundTheBlock) {
    Yard y;
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({-6, 0, 0}, {6, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start, end and at least one bend between them; two corners would be a straight line through
    // the block.
    ASSERT_GE(path.corners.size(), 3u);
    // The straight line is 12 m. Even touching the block's corners at x = -2 and x = 2, z = 4
    // takes 5.66 + 4 + 5.66, about 15.3 m.
    EXPECT_GT(path.length(), 12.5f);
    for (auto& c : path.corners) EXPECT_FALSE(insideBlock(c, y.nav->settings.agentRadius)) << c.x << "," << c.z;
    // Every leg stays clear of the block: sample along each one.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f) {
            // Corners can all be clear while a leg between them cuts across the block, so points
            // along the legs are tested too.
            Vector3 p = Vector3::lerp(path.corners[i - 1], path.corners[i], t);
            EXPECT_FALSE(insideBlock(p, 0.3f)) << p.x << "," << p.z;
        }

    NavMeshHit hit;
    // The point hangs 5 m above open floor beside the block, within the 6 m reach.
    EXPECT_TRUE(NavMesh::samplePosition({3, 5, 3}, 6, hit));
    EXPECT_NEAR(hit.position.y, 0.f, 0.2f);
    // The floor ends at z = 10, 40 m away. The same hit object is reused, so a failed query must
    // also clear the flag set by the earlier success.
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 50}, 5, hit));
    EXPECT_FALSE(hit.hit);
}

TEST(NavMeshAgent, WalksToItsDestinationAndStopsShort) {
    for (float stop : {0.f, 1.5f}) {
        Yard y;
        auto& a = y.agent({-7, 0, -1}, stop);
        ASSERT_TRUE(a.setDestination({7, 0, 1}));
        // The destination is accepted at once, but the path is only worked out during the next
        // step.
        EXPECT_TRUE(a.pathPending());
        EXPECT_TRUE(std::isinf(a.remainingDistance()));  // unknown until the path is found
        y.tw.step();
        EXPECT_FALSE(a.pathPending());
        EXPECT_TRUE(a.hasPath());
        float start = a.remainingDistance();
        // Start and goal are sqrt(200), about 14.1 m, apart in a straight line, so any path has to
        // be longer than 14.
        EXPECT_GT(start, 14.f);
        // Remaining distance only falls as it walks.
        float last = start;
        for (int i = 0; i < 60; ++i) {
            y.tw.step();
            EXPECT_LE(a.remainingDistance(), last + 1e-3f);
            last = a.remainingDistance();
            EXPECT_FALSE(insideBlock(a.transform().position(), 0.3f));
        }
        EXPECT_LT(last, start - 2.f);
        y.walk(a);
        EXPECT_LE(a.remainingDistance(), stop + 0.01f) << stop;
        float off = Vector3::distance(a.transform().position(), {7, 0, 1});
        // The last leg is straight and longer than 1.5 m, so the straight distance to the goal
        // equals the distance left along the path.
        EXPECT_NEAR(off, stop, 0.1f) << stop;
    }
}

TEST(NavMeshAgent, MovesAtItsSpeedAndFacesWhereItGoes) {
    Yard y;
    auto& a = y.agent({-8, 0, 8});
    a.speed = 2;
    a.setDestination({8, 0, 8});  // a straight run along the open side
    // The run is 16 m at 2 m/s, so 8 s at full speed; getting up to speed and braking may add up
    // to 1.5 s.
    float t = y.walk(a);
    EXPECT_GT(t, 16.f / 2.f);
    EXPECT_LT(t, 16.f / 2.f + 1.5f);  // plus speeding up and braking
    EXPECT_GT(a.transform().forward().x, 0.95f);
    // walk() accepts a speed just under 0.001, but an agent that has arrived must report exactly
    // zero.
    EXPECT_EQ(a.velocity().magnitude(), 0.f);
}

TEST(NavMeshAgent, StoppedAgentKeepsItsPathAndResumes) {
    Yard y;
    auto& a = y.agent({-7, 0, 0});
    a.setDestination({7, 0, 0});
    y.tw.advance(1.f);
    a.setStopped(true);
    // Taken before any further step, so the exact comparison below also shows that a stopped agent
    // halts at once and does not coast.
    Vector3 at = a.transform().position();
    float left = a.remainingDistance();
    y.tw.advance(2.f);
    EXPECT_EQ(a.transform().position(), at);
    EXPECT_TRUE(a.hasPath());
    EXPECT_TRUE(a.isStopped());
    EXPECT_NEAR(a.remainingDistance(), left, 1e-3f);
    a.setStopped(false);
    y.walk(a);
    EXPECT_LT(Vector3::distance(a.transform().position(), {7, 0, 0}), 0.05f);

    // Resetting the path halts it where it is, with nothing left to walk.
    a.setDestination({-7, 0, 0});
    y.tw.advance(1.f);
    a.resetPath();
    // Unlike setStopped(), resetting the path lets the agent slow down, so it may drift a little
    // from this position.
    at = a.transform().position();
    y.tw.advance(1.f);
    EXPECT_FALSE(a.hasPath());
    // With no path the distance is 0, not the infinity reported while one is pending.
    EXPECT_EQ(a.remainingDistance(), 0.f);
    EXPECT_LT(Vector3::distance(a.transform().position(), at), 0.6f);  // only its braking
}

TEST(NavMeshAgent, UnreachableOrOffMeshDestinationsGoToTheNearestPoint) {
    Yard y;
    auto& a = y.agent({-7, 0, 0});
    a.setDestination({30, 3.2f, 0});  // the island: on the mesh, not reachable
    y.tw.step();
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Partial);
    y.walk(a, 30);
    Vector3 p = a.transform().position();
    // The floor edge is at x = 10 and the mesh ends a little inside it, so beyond 9 is as far as
    // the agent can be expected to get.
    EXPECT_GT(p.x, 9.f);  // as near as the floor gets
    EXPECT_NEAR(p.y, 0.f, 0.2f);

    a.setDestination({-5, 0, 40});  // far off the floor
    y.tw.step();
    // The goal is first moved to the nearest point of the mesh. That point can be reached, so the
    // path counts as complete, whereas the island is on the mesh itself and gives a partial one.
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
    y.walk(a, 30);
    EXPECT_GT(a.transform().position().z, 9.f);
    EXPECT_NEAR(a.transform().position().x, -5.f, 0.3f);
}

TEST(NavMeshAgent, OffTheMeshItRefusesDestinations) {
    Yard y;
    auto& a = y.agent({0, 40, 0});
    y.tw.step();
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_TRUE(y.tw.log().contains("not close enough to the navigation mesh"));
    // The refusal is repeated on purpose: both calls must fail, but the message may be logged only
    // once.
    EXPECT_FALSE(a.setDestination({5, 0, 5}));
    EXPECT_FALSE(a.setDestination({5, 0, 5}));
    EXPECT_EQ(y.tw.log().count("can be given a destination"), 1);
    // The target is half a metre above the floor, near enough for warp() to put the agent on the
    // mesh, after which destinations are accepted again.
    EXPECT_TRUE(a.warp({5, 0.5f, 5}));
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.setDestination({-5, 0, 5}));
    y.walk(a);
    EXPECT_LT(Vector3::distance(a.transform().position(), {-5, 0, 5}), 0.05f);
}

TEST(NavigationSystem, BakesOnceAndReusesTheCachedMesh) {
    // The memory cache outlives a world, so a mesh baked by an earlier test with the same yard
    // would otherwise make the first bake here look cached.
    NavigationSystem::clearMemoryCache();
    std::filesystem::path dir;
    std::uint64_t hash = 0;
    {
        Yard y;
        EXPECT_FALSE(y.nav->lastBake().fromCache);
        EXPECT_GT(y.nav->lastBake().polygons, 4);
        hash = y.nav->lastBake().hash;
        EXPECT_TRUE(y.nav->bake());
        EXPECT_TRUE(y.nav->lastBake().fromCache);  // the same geometry, from memory
        dir = y.nav->cacheDirectory;
        // Dropping the memory copy leaves the file as the only source for the next bake.
        NavigationSystem::clearMemoryCache();
        y.nav->bake();
        EXPECT_TRUE(y.nav->lastBake().fromCache);  // from the file
        EXPECT_EQ(y.nav->lastBake().hash, hash);

        // A damaged cache file is baked again and replaced.
        NavigationSystem::clearMemoryCache();
        for (auto& f : std::filesystem::directory_iterator(dir)) std::ofstream(f.path(), std::ios::trunc) << "junk";
        EXPECT_TRUE(y.nav->bake());
        EXPECT_FALSE(y.nav->lastBake().fromCache);
        // Memory is cleared once more so that the next hit has to come from the rewritten file,
        // which shows that the junk was replaced.
        NavigationSystem::clearMemoryCache();
        EXPECT_TRUE(y.nav->bake());
        EXPECT_TRUE(y.nav->lastBake().fromCache);

        // Moving the block is new geometry: a new bake.
        y.tw.find("Block")->transform().setPosition({5, 1, 0});
        EXPECT_TRUE(y.nav->bake());
        // The hash is taken from the geometry, so moving the block changes it and neither cache
        // has a match.
        EXPECT_NE(y.nav->lastBake().hash, hash);
        EXPECT_FALSE(y.nav->lastBake().fromCache);
    }
}

TEST(NavigationSystem, AgentsWithoutABakeGetOneAndBadGeometryIsReported) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Floor", "components": [{"type": "NavMeshGeometry", "size": [10, 0.2, 10]}]},
      {"name": "Walker", "position": [-3, 0.1, 0], "components": [{"type": "NavMeshAgent", "speed": 4}]}]})"));
    auto* a = tw.get<NavMeshAgent>("Walker");
    EXPECT_TRUE(a->setDestination({3, 0, 0}));  // before any bake: accepted, pending
    // 6 m at 4 m/s takes 1.5 s, which leaves time for the bake on demand, the path and braking.
    tw.advance(3.f);
    EXPECT_LT(Vector3::distance(a->transform().position(), {3, 0.1f, 0}), 0.1f);

    auto& nav = NavigationSystem::of(tw.world());
    // Only vertices 0 and 1 exist, so index 5 must be rejected before it is used to read a vertex.
    EXPECT_FALSE(nav.bake({{0, 0, 0}, {1, 0, 0}}, {0, 1, 5}));
    EXPECT_TRUE(tw.log().contains("past the vertex list"));
    EXPECT_FALSE(nav.bake({}, {}));
    EXPECT_TRUE(tw.log().contains("nothing to bake"));
    // The walker had a mesh a moment ago, so a failed bake leaves the system with none instead of
    // keeping the old one.
    EXPECT_FALSE(nav.mesh());
}

TEST(NavigationSystem, BakesFromStaticCollidersWhenTheSceneLoads) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
      {"name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "BoxCollider", "size": [20, 0.5, 20]}]},
      {"name": "Block", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [4, 2, 8]}]}]})"));
    auto& nav = NavigationSystem::of(tw.world());
    // The scene was built directly from text, so the load hook is called by hand to start the
    // bake.
    nav.sceneLoaded(tw.world());  // what a scene load does
    ASSERT_TRUE(nav.mesh());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({-6, 0, 0}, {6, 0, 0}, path));
    // Nothing marks this block as unwalkable. Its 2 m sides are enough to keep the path on the
    // floor and send it around.
    EXPECT_GT(path.length(), 12.5f);
    for (auto& c : path.corners) EXPECT_FALSE(insideBlock(c, 0.3f));
}
