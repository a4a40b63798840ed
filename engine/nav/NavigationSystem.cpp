/*
 * Keeps one mesh per world and steps the agents on it. Triangles are gathered, hashed together
 * with the settings, and the hash is looked up in memory, then on disk, before a fresh bake is
 * made. Each outcome of a bake goes through setMesh, which tells the agents to find their place
 * again. bakeTried_ separates "not tried yet" from "tried and failed", so frameUpdate does not
 * repeat a hopeless bake each frame.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Project.h"

#include "engine/physics/Physics.h"

namespace engine {

namespace {

// One cache for all systems in the process, so a scene loaded again in another world can reuse its
// bake.
std::map<std::uint64_t, std::shared_ptr<NavMeshData>>& memoryCache() {
    static std::map<std::uint64_t, std::shared_ptr<NavMeshData>> m;
    return m;
}

constexpr char kMagic[8] = {'N', 'L', 'N', 'A', 'V', 'M', '0', '1'};

// Mixes raw bytes in order, so the same triangles listed differently get another key. Starting
// from the settings' hash separates bakes of equal geometry with other agent sizes.
std::uint64_t hashGeometry(const std::vector<Vector3>& v, const std::vector<std::uint32_t>& i,
                           const std::vector<bool>* walkable, const NavMeshBuildSettings& s) {
    std::uint64_t h = s.hash();
    auto mix = [&h](const void* d, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(d);
        for (std::size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 1099511628211ull;
    };
    if (!v.empty()) mix(v.data(), v.size() * sizeof(Vector3));
    if (!i.empty()) mix(i.data(), i.size() * sizeof(std::uint32_t));
    if (walkable)
        for (bool b : *walkable) mix(&b, 1);
    return h;
}

// Padded to 16 digits plus the terminator, so names have equal length: 255 gives 00000000000000ff.
std::string hex(std::uint64_t h) {
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
    return b;
}

}  // namespace

NavigationSystem::NavigationSystem() : settings(NavMeshBuildSettings::fromProject(*Project::shared())) {}
// Agents can outlive the system; without this their onDisable would reach into a destroyed list.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_)
        if (a) a->system_ = nullptr;
}

NavigationSystem& NavigationSystem::of(World& w) {
    if (auto* s = w.system<NavigationSystem>()) return *s;
    auto* s = w.addSystem(std::make_unique<NavigationSystem>());
    s->world_ = &w;
    // Replaces the shared project's settings from the constructor with those of this world's
    // project.
    s->settings = NavMeshBuildSettings::fromProject(w.project());
    return *s;
}

void NavigationSystem::clearMemoryCache() { memoryCache().clear(); }

void NavigationSystem::gatherGeometry(World& w, std::vector<Vector3>& v, std::vector<std::uint32_t>& idx,
                                      std::vector<bool>& walkable) {
    physics::gatherStaticTriangles(w, v, idx);
    // Colliders all count as walkable. This must run before the boxes are added, since they append
    // their own flags behind these.
    walkable.assign(idx.size() / 3, true);
    for (auto* g : w.findObjectsOfType<NavMeshGeometry>())
        if (g->enabled()) g->appendTriangles(v, idx, walkable);
}

void NavigationSystem::setMesh(std::shared_ptr<NavMeshData> m) {
    mesh_ = std::move(m);
    // Also set for a null mesh, so frameUpdate does not bake over a deliberate choice of none.
    bakeTried_ = true;
    for (NavMeshAgent* a : agents_)
        if (a) a->meshChanged();
}

bool NavigationSystem::bake() {
    if (!world_) return false;
    std::vector<Vector3> v;
    std::vector<std::uint32_t> i;
    std::vector<bool> walk;
    gatherGeometry(*world_, v, i, walk);
    return bake(v, i, &walk);
}

// On failure the world ends up without a mesh, even if it had one before. On success lastBake_
// tells where the mesh came from and how long it took.
bool NavigationSystem::bake(const std::vector<Vector3>& v, const std::vector<std::uint32_t>& idx,
                            const std::vector<bool>* walkable) {
    auto t0 = std::chrono::steady_clock::now();
    bakeTried_ = true;
    lastBake_ = {};
    const std::uint64_t h = hashGeometry(v, idx, walkable, settings);
    lastBake_.hash = h;
    std::shared_ptr<NavMeshData> m;
    if (auto it = memoryCache().find(h); it != memoryCache().end()) {
        m = it->second;
        lastBake_.fromCache = true;
    }
    std::filesystem::path file;
    if (!m && useFileCache) {
        std::filesystem::path dir = cacheDirectory.empty() ? prefs().file().parent_path() / "navmesh" : cacheDirectory;
        file = dir / (hex(h) + ".navmesh");
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // magic, hash, then Detour's tile; anything else is rebaked and rewritten
            if (bytes.size() > 16 && std::memcmp(bytes.data(), kMagic, 8) == 0) {
                // Copied out bytewise because the buffer gives no alignment promise. The hash sits
                // in bytes 8 to 15 and the tile starts at 16.
                std::uint64_t stored = 0;
                std::memcpy(&stored, bytes.data() + 8, 8);
                if (stored == h) {
                    m = NavMeshData::fromBytes(std::vector<unsigned char>(bytes.begin() + 16, bytes.end()));
                    // Bytes that give no mesh leave m null, which leads on to the fresh bake
                    // below.
                    lastBake_.fromCache = m != nullptr;
                }
            }
        }
    }
    if (!m) {
        std::string error;
        m = NavMeshData::bake(v, idx, settings, error, walkable);
        if (!m) {
            log::warning(error);
            setMesh(nullptr);
            lastBake_.milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            return false;
        }
        // The name is set only when the file cache was consulted, so this also respects
        // useFileCache.
        if (!file.empty()) {
            // Errors land in the code or the stream state instead of being thrown: a cache that
            // cannot be written costs only a later rebake.
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            auto tmp = file;
            tmp += ".tmp";
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(kMagic, 8);
            out.write(reinterpret_cast<const char*>(&h), 8);
            out.write(reinterpret_cast<const char*>(m->bytes().data()), static_cast<std::streamsize>(m->bytes().size()));
            out.close();
            // Renamed into place so a crash never leaves half a file under the real name.
            if (out) std::filesystem::rename(tmp, file, ec);
            if (!out || ec) std::filesystem::remove(tmp, ec);
        }
    }
    // Holds at most eight bakes. The map is ordered by hash, so the smallest key goes, not the
    // oldest entry; m keeps its mesh alive even if that entry is its own.
    if (memoryCache().size() >= 8) memoryCache().erase(memoryCache().begin());
    memoryCache()[h] = m;
    lastBake_.polygons = m->polygonCount();
    lastBake_.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    setMesh(std::move(m));
    return true;
}

// Agents holding the old mesh keep it alive through their own pointer, but step does nothing while
// the system has none.
void NavigationSystem::sceneUnloaded(World&) {
    mesh_.reset();
    bakeTried_ = false;
}

void NavigationSystem::sceneLoaded(World& w) {
    world_ = &w;
    std::vector<Vector3> v;
    std::vector<std::uint32_t> i;
    std::vector<bool> walk;
    gatherGeometry(w, v, i, walk);
    if (i.empty()) {
        bakeTried_ = false;  // nothing to walk on in this scene (yet)
        return;
    }
    if (bake(v, i, &walk))
        log::info("navigation: " + std::to_string(lastBake_.polygons) + " polygons for scene " + w.activeScene().name +
                  (lastBake_.fromCache ? " (cached)" : ""));
}

void NavigationSystem::frameUpdate(World& w) {
    world_ = &w;
    if (agents_.empty()) return;
    if (!mesh_ && !bakeTried_) bake();
    const float dt = w.clock().deltaTime;
    // Indexed, with the size read anew each time, because a step may lead to agents being added or
    // blanked; iterators would not survive growth.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i]) a->step(dt);
    if (dirty_) {
        agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
        dirty_ = false;
    }
}

}  // namespace engine
