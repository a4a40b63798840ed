#pragma once
// The world's navigation mesh and its agents. The mesh is baked from the scene's static
// geometry (static colliders and NavMeshGeometry boxes) when a scene loads, on demand, or
// on the first step that has agents and no mesh. Bakes are cached by a hash of the
// triangles and settings: in memory, and as files under the data folder (navmesh/).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;

class NavigationSystem final : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    static NavigationSystem& of(World& w);

    void sceneLoaded(World& w) override;
    void sceneUnloaded(World& w) override;
    void frameUpdate(World& w) override;

    // Bakes from the world's static geometry. False (logged) when nothing walkable came out.
    bool bake();
    // Bakes from the given triangles (world space, three indices each).
    bool bake(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices,
              const std::vector<bool>* walkable = nullptr);
    void setMesh(std::shared_ptr<NavMeshData> mesh);
    std::shared_ptr<NavMeshData> mesh() const { return mesh_; }

    // The static geometry of a world: colliders from the physics layer, NavMeshGeometry boxes.
    static void gatherGeometry(World& w, std::vector<Vector3>& vertices, std::vector<std::uint32_t>& indices,
                               std::vector<bool>& walkable);

    NavMeshBuildSettings settings;      // from assets/project.json
    bool useFileCache = true;
    std::filesystem::path cacheDirectory;  // empty: <data folder>/navmesh

    struct BakeInfo {
        double milliseconds = 0;
        bool fromCache = false;
        int polygons = 0;
        std::uint64_t hash = 0;
    };
    const BakeInfo& lastBake() const { return lastBake_; }
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    // Forgets the bakes kept in memory (tests of the file cache).
    static void clearMemoryCache();

private:
    friend class NavMeshAgent;
    World* world_ = nullptr;
    std::shared_ptr<NavMeshData> mesh_;
    bool bakeTried_ = false;
    BakeInfo lastBake_;
    std::vector<NavMeshAgent*> agents_;
    bool dirty_ = false;
};

}  // namespace engine
