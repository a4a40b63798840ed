#pragma once
// A baked navigation mesh (Recast) with its path queries (Detour), and the helpers creature
// code uses on the running world's mesh. Detour's types stay in the .cpp files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct Project;

// How the mesh is voxelised and who may walk it. The agent sizes come from the
// "navigation" section of assets/project.json; the rest follows from them unless given.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;    // metres kept clear of walls
    float agentHeight = 1.8f;    // metres of headroom needed
    float agentMaxClimb = 0.4f;  // step height, metres
    float agentMaxSlope = 45.f;  // degrees
    float cellSize = 0;          // metres; 0: agentRadius / 3
    float cellHeight = 0;        // metres; 0: cellSize / 2
    float minRegionArea = 2.f;   // m²: smaller islands are dropped

    static NavMeshBuildSettings fromProject(const Project& p);
    std::uint64_t hash() const;
};

struct NavMeshHit {
    Vector3 position{};
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vector3> corners;  // from the start to the (nearest reachable) end
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    float length() const;
};

class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Bakes world-space triangles (three indices each). `walkable`, when given, has one flag
    // per triangle: false marks geometry that blocks but is never walked on. Null with
    // `error` when nothing walkable came out or the input is malformed.
    static std::shared_ptr<NavMeshData> bake(const std::vector<Vector3>& vertices,
                                             const std::vector<std::uint32_t>& indices,
                                             const NavMeshBuildSettings& settings, std::string& error,
                                             const std::vector<bool>* walkable = nullptr);
    // A mesh from bytes() of an earlier bake; null if they are not a valid mesh.
    static std::shared_ptr<NavMeshData> fromBytes(const std::vector<unsigned char>& bytes);
    const std::vector<unsigned char>& bytes() const;

    // The nearest point on the mesh within maxDistance (a box of that half size around `p`).
    bool samplePosition(const Vector3& p, float maxDistance, NavMeshHit& hit) const;
    // Partial when the end cannot be reached: the path then ends at the nearest reachable point.
    bool calculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    int polygonCount() const;
    const NavMeshBuildSettings& settings() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    NavMeshData();
    std::unique_ptr<Impl> impl_;
};

// The running world's mesh (see NavigationSystem).
struct NavMesh {
    static bool samplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
    static bool calculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
};

}  // namespace engine
