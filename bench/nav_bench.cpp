// Navigation costs: baking a 60 x 60 m facility (a 6 x 6 grid of 10 m rooms, a doorway
// in every wall), one path query across it, and a frame of 20 agents walking room to room.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"

namespace {

using namespace engine;

// Generates a walled facility as a triangle list and times a bake of it, path queries over it and
// agents walking in it. box() appends one cuboid, facility() assembles the floor and walls from
// such boxes, and roomCentre() turns a room index into a point to start from or walk to. Only the
// first benchmark times the bake; the other two bake once before their loops.
void box(std::vector<Vector3>& v, std::vector<std::uint32_t>& idx, Vector3 c, Vector3 size) {
    // Must be read before the corners are pushed: it offsets the face indices below to this box's
    // own eight vertices.
    auto base = static_cast<std::uint32_t>(v.size());
    Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 is the corner at +x, -y, +z.
    for (int i = 0; i < 8; ++i) v.push_back(c + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Each row walks round one face in the same sense: the cross product of the edges from its
    // first corner to its second and third points into the box on all six. Reordering a single row
    // would flip that face.
    static const std::uint32_t f[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (auto& q : f)
        for (std::uint32_t k : {q[0], q[1], q[2], q[0], q[2], q[3]}) idx.push_back(base + k);
}

// Floor top at y = 0; walls 3 m high, 0.2 m thick, with a 1.4 m doorway in each 10 m span.
void facility(std::vector<Vector3>& v, std::vector<std::uint32_t>& idx) {
    box(v, idx, {0, -0.25f, 0}, {60, 0.5f, 60});
    const float door = 1.4f, span = 10.f;
    // Lines at -20, -10, 0, 10 and 20 are the inner walls only; the outer edge of the floor has
    // none.
    for (int line = -2; line <= 2; ++line)
        for (int cell = -3; cell < 3; ++cell) {
            float at = static_cast<float>(line) * span;
            float mid = (static_cast<float>(cell) + 0.5f) * span;
            float seg = (span - door) / 2;
            for (float s : {-1.f, 1.f}) {
                // Centres a wall piece on either side of the doorway. With seg = 4.3 and mid = 5
                // the centres are 2.15 and 7.85, so the pieces cover 0 to 4.3 and 5.7 to 10 and
                // leave the 1.4 m gap between them.
                float c = mid + s * (door / 2 + seg / 2);
                box(v, idx, {at, 1.5f, c}, {0.2f, 3, seg});  // walls along z
                box(v, idx, {c, 1.5f, at}, {seg, 3, 0.2f});  // walls along x
            }
        }
}

// Numbers the rooms row by row for i from 0 to 35: room 0 is at (-25, 0, -25), room 7 at (-15, 0,
// -15) and room 35 at (25, 0, 25).
Vector3 roomCentre(int i) { return {(static_cast<float>(i % 6) - 2.5f) * 10.f, 0, (static_cast<float>(i / 6) - 2.5f) * 10.f}; }

void BM_NavBakeFacility(benchmark::State& state) {
    std::vector<Vector3> v;
    std::vector<std::uint32_t> idx;
    facility(v, idx);
    NavMeshBuildSettings s;
    int polys = 0;
    for (auto _ : state) {
        std::string error;
        auto m = NavMeshData::bake(v, idx, s, error);
        if (!m) state.SkipWithError(error.c_str());
        else polys = m->polygonCount();
    }
    state.counters["polygons"] = polys;
    state.counters["triangles"] = static_cast<double>(idx.size() / 3);
}
BENCHMARK(BM_NavBakeFacility)->Unit(benchmark::kMillisecond);

void BM_NavPathAcrossFacility(benchmark::State& state) {
    std::vector<Vector3> v;
    std::vector<std::uint32_t> idx;
    facility(v, idx);
    std::string error;
    auto m = NavMeshData::bake(v, idx, NavMeshBuildSettings{}, error);
    if (!m) {
        state.SkipWithError(error.c_str());
        return;
    }
    NavMeshPath path;
    int i = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        // Corner to corner and across, through several doorways.
        m->calculatePath(roomCentre(i % 36), roomCentre((i * 17 + 35) % 36), path);
        corners += path.corners.size();
        ++i;
    }
    state.counters["corners/path"] = static_cast<double>(corners) / static_cast<double>(i);
}
BENCHMARK(BM_NavPathAcrossFacility)->Unit(benchmark::kMicrosecond);

void BM_Nav20AgentsFrame(benchmark::State& state) {
    World world;
    auto& nav = NavigationSystem::of(world);
    nav.useFileCache = false;
    std::vector<Vector3> v;
    std::vector<std::uint32_t> idx;
    facility(v, idx);
    nav.bake(v, idx);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        auto& o = world.createObject("Agent" + std::to_string(i));
        o.transform().setPosition(roomCentre(i));
        agents.push_back(o.addComponent<NavMeshAgent>());
    }
    // Shared by all agents. Multiplying by 7 modulo 36 hands out rooms 0, 7, 14, 21, 28, 35, 6 and
    // so on, and since 7 and 36 have no common factor every room comes up once before any repeats.
    int next = 0;
    for (auto _ : state) {
        // An agent gets a new goal only when no path is pending and it is within 0.5 m of the old
        // one, so a request still being worked on is not replaced.
        for (auto* a : agents)
            if (!a->pathPending() && a->remainingDistance() <= 0.5f) a->setDestination(roomCentre(next++ * 7 % 36));
        world.step(1.f / 60.f);
    }
}
BENCHMARK(BM_Nav20AgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
