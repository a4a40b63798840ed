#pragma once
// Inside the navigation module only: the Detour objects behind a NavMeshData.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace engine {

struct NavMeshData::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<unsigned char> bytes;  // the tile as baked (for the file cache)
    std::vector<unsigned char> tile;   // the same, linked in place by Detour
    NavMeshBuildSettings settings;
    int polys = 0;

    ~Impl();
    bool init(std::vector<unsigned char> data);
    // Nearest polygon to `p` within a box of half size `ext`; 0 when none.
    dtPolyRef nearest(const Vector3& p, const Vector3& ext, Vector3& onMesh) const;
    // As nearest(), widening the search up to `maxDistance`.
    dtPolyRef nearestWithin(const Vector3& p, float maxDistance, Vector3& onMesh) const;
};

inline const float* dtv(const Vector3& v) { return &v.x; }
inline Vector3 toVec(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace engine
