/*
 * Turns triangles into a navigation mesh with Recast, loads it into Detour and answers
 * nearest-point and path queries on it. bake() checks its input, voxelises it, derives polygons
 * and packs them into one Detour tile; fromBytes() starts from such a tile. Both end in
 * Impl::init(), which must succeed before any query. Queries snap their points to the mesh through
 * nearestWithin(), and calculatePath() then finds a chain of polygons and reduces it to corners.
 * The static NavMesh functions forward to the current world's mesh.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshDetail.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Project.h"

namespace engine {

namespace {
// Set by bake() on walkable polygons and required by the query filter; the two must agree or no
// polygon is ever found.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxQueryNodes = 4096;
// Limits both the polygon chain and the corner list of one path; the buffers live on the stack.
constexpr int kMaxPathPolys = 512;

// FNV-1a: xor a byte in, then multiply. Passing a previous result as h chains several blocks into
// one hash.
std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Owns Recast's intermediate results for one bake.
struct RecastScratch {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Runs on every early return from bake(). Stages not reached are still null, which the Recast
    // free functions accept.
    ~RecastScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};
}  // namespace

// ------------------------------------------------------------------ settings

NavMeshBuildSettings NavMeshBuildSettings::fromProject(const Project& p) {
    NavMeshBuildSettings s;
    if (p.json.empty()) return s;
    // The false argument turns off parse exceptions; malformed text comes back as a discarded
    // value and the defaults apply.
    auto doc = nlohmann::json::parse(p.json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("navigation")) return s;
    const auto& n = doc["navigation"];
    if (!n.is_object()) {
        log::error("assets/project.json: navigation: expected {\"agentRadius\", \"agentHeight\", \"agentMaxClimb\", \"agentMaxSlope\"}");
        return s;
    }
    // Each key stands alone: a missing one silently keeps its default, while a wrong type or a
    // value outside lo..hi is logged and skipped. An agentRadius of 0.01, for instance, is below
    // 0.05 and does not affect the other keys.
    auto read = [&](const char* key, float& out, float lo, float hi) {
        if (!n.contains(key)) return;
        if (!n[key].is_number() || !(n[key].get<float>() >= lo && n[key].get<float>() <= hi)) {
            log::error(std::string("assets/project.json: navigation.") + key + ": expected a number from " +
                       std::to_string(lo) + " to " + std::to_string(hi) + "; the default is used");
            return;
        }
        out = n[key].get<float>();
    };
    read("agentRadius", s.agentRadius, 0.05f, 10.f);
    read("agentHeight", s.agentHeight, 0.1f, 20.f);
    read("agentMaxClimb", s.agentMaxClimb, 0.f, 10.f);
    read("agentMaxSlope", s.agentMaxSlope, 0.f, 89.f);
    // Zero is allowed for both cell sizes and makes bake() derive them from the agent radius.
    read("cellSize", s.cellSize, 0.f, 2.f);
    read("cellHeight", s.cellHeight, 0.f, 2.f);
    read("minRegionArea", s.minRegionArea, 0.f, 1000.f);
    return s;
}

std::uint64_t NavMeshBuildSettings::hash() const {
    // Hashes the raw float bytes in this order, so reordering the list changes every hash, and a
    // new setting affects the hash only if it is added here.
    float v[] = {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, minRegionArea};
    return fnv(1469598103934665603ull, v, sizeof v);
}

float NavMeshPath::length() const {
    float d = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) d += Vector3::distance(corners[i - 1], corners[i]);
    return d;
}

// ------------------------------------------------------------------ Detour objects

NavMeshData::Impl::~Impl() {
    // The query refers to the mesh, so it goes first. Either may be null after a failed init().
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool NavMeshData::Impl::init(std::vector<unsigned char> data) {
    // Two copies on purpose: bytes stays as received for bytes() to return, while Detour writes
    // its links into tile.
    bytes = data;
    tile = std::move(data);
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    if (!mesh || !query || tile.empty()) return false;
    // Detour links the tile in place and keeps pointers into it; it must not free our copy.
    if (dtStatusFailed(mesh->init(tile.data(), static_cast<int>(tile.size()), 0))) return false;
    if (dtStatusFailed(query->init(mesh, kMaxQueryNodes))) return false;
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
    // The cast selects the const overload of getTile, the public one.
    const dtMeshTile* t = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    polys = t && t->header ? t->header->polyCount : 0;
    return true;
}

dtPolyRef NavMeshData::Impl::nearest(const Vector3& p, const Vector3& ext, Vector3& onMesh) const {
    dtPolyRef ref = 0;
    float out[3];
    // Detour reports success with a zero reference when the box holds no matching polygon, so both
    // are tested. onMesh is written only on a hit.
    if (dtStatusFailed(query->findNearestPoly(dtv(p), dtv(ext), &filter, &ref, out)) || !ref) return 0;
    onMesh = toVec(out);
    return ref;
}

dtPolyRef NavMeshData::Impl::nearestWithin(const Vector3& p, float maxDistance, Vector3& onMesh) const {
    // Start tight so a point above a floor lands on that floor, not on a nearer ledge.
    float h = std::min(0.5f, maxDistance);
    // Widens the box fourfold each round up to maxDistance: for 5 the half-widths are 0.5, 2 and
    // 5. The distance test is needed because box corners, and the agent-height minimum, reach
    // beyond maxDistance. After a miss onMesh may hold a rejected point, so use it only with a
    // nonzero result.
    for (;;) {
        Vector3 ext{h, std::max(h, settings.agentHeight), h};
        if (dtPolyRef r = nearest(p, ext, onMesh); r && Vector3::distance(p, onMesh) <= maxDistance + 1e-3f) return r;
        if (h >= maxDistance) return 0;
        h = std::min(maxDistance, h * 4.f);
    }
}

// ------------------------------------------------------------------ baking

NavMeshData::NavMeshData() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as destroying the unique_ptr requires.
NavMeshData::~NavMeshData() = default;

const std::vector<unsigned char>& NavMeshData::bytes() const { return impl_->bytes; }
int NavMeshData::polygonCount() const { return impl_->polys; }
const NavMeshBuildSettings& NavMeshData::settings() const { return impl_->settings; }

std::shared_ptr<NavMeshData> NavMeshData::fromBytes(const std::vector<unsigned char>& bytes) {
    std::shared_ptr<NavMeshData> d(new NavMeshData());
    if (!d->impl_->init(bytes)) return nullptr;
    return d;
}

std::shared_ptr<NavMeshData> NavMeshData::bake(const std::vector<Vector3>& verts, const std::vector<std::uint32_t>& idx,
                                               const NavMeshBuildSettings& s, std::string& error,
                                               const std::vector<bool>* walkable) {
    if (verts.empty() || idx.size() < 3) {
        error = "navigation: nothing to bake (no static geometry)";
        return nullptr;
    }
    if (idx.size() % 3) {
        error = "navigation: triangle indices come in threes";
        return nullptr;
    }
    const int nt = static_cast<int>(idx.size() / 3);
    // Must come before the slope loop and the rasteriser, which index the vertices without checks.
    for (std::uint32_t i : idx)
        if (i >= verts.size()) {
            error = "navigation: a triangle index is past the vertex list";
            return nullptr;
        }
    if (walkable && walkable->size() != static_cast<std::size_t>(nt)) {
        error = "navigation: walkable flags must be one per triangle";
        return nullptr;
    }

    rcConfig cfg{};
    // Without explicit sizes a cell is a third of the agent radius, kept within 0.05..0.5, and
    // half as high as it is wide.
    cfg.cs = s.cellSize > 0 ? s.cellSize : std::clamp(s.agentRadius / 3.f, 0.05f, 0.5f);
    cfg.ch = s.cellHeight > 0 ? s.cellHeight : cfg.cs / 2.f;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
    // more agile than the real one. With cs 0.25 and ch 0.125, height 1.8 gives 15, climb 0.4
    // gives 3 and radius 0.6 gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts region sizes in cells, so areas are divided by the area of a cell: 2 square
    // units at cs 0.25 are 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;

    std::vector<float> fv(verts.size() * 3);
    for (std::size_t i = 0; i < verts.size(); ++i) {
        // A NaN or infinite coordinate would spoil the bounds and with them the grid size.
        if (!std::isfinite(verts[i].x) || !std::isfinite(verts[i].y) || !std::isfinite(verts[i].z)) {
            error = "navigation: a vertex is not a finite point";
            return nullptr;
        }
        std::memcpy(&fv[i * 3], &verts[i].x, sizeof(float) * 3);
    }
    std::vector<int> ti(idx.begin(), idx.end());
    rcCalcBounds(fv.data(), static_cast<int>(verts.size()), cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // headroom over the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, since 50000 x 50000 cells would already overflow an int.
    if (static_cast<long long>(cfg.width) * cfg.height > 40'000'000LL) {
        error = "navigation: the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells, too many for one mesh; raise navigation.cellSize";
        return nullptr;
    }

    // Walkable by slope whatever the winding (the physics layer's triangles may face either way).
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
    // A unit normal's y is the cosine of the slope: at 45 degrees the limit is about 0.707, and a
    // 30 degree ramp with 0.866 passes.
    const float minUp = std::cos(s.agentMaxSlope / 180.f * 3.14159265f);
    for (int t = 0; t < nt; ++t) {
        // Excluded triangles keep the null area but are still rasterised, so they block space
        // without being walkable.
        if (walkable && !(*walkable)[static_cast<std::size_t>(t)]) continue;
        const Vector3& a = verts[idx[t * 3]];
        const Vector3& b = verts[idx[t * 3 + 1]];
        const Vector3& c = verts[idx[t * 3 + 2]];
        Vector3 n = Vector3::cross(b - a, c - a).normalized();
        if (std::fabs(n.y) >= minUp) areas[static_cast<std::size_t>(t)] = RC_WALKABLE_AREA;
    }

    rcContext ctx(false);
    RecastScratch r;
    r.hf = rcAllocHeightfield();
    if (!r.hf || !rcCreateHeightfield(&ctx, *r.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "navigation: out of memory for the height field";
        return nullptr;
    }
    if (!rcRasterizeTriangles(&ctx, fv.data(), static_cast<int>(verts.size()), ti.data(), areas.data(), nt, *r.hf,
                              cfg.walkableClimb)) {
        error = "navigation: rasterising the geometry failed";
        return nullptr;
    }
    // The filters run in this order because the first can make spans walkable again, which would
    // undo the ledge pass if it came later. The others drop spans beside steep drops and those
    // with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.hf);

    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.hf, *r.chf)) {
        error = "navigation: building the compact height field failed";
        return nullptr;
    }
    // The compact form replaces it from here on. Clearing the pointer keeps the destructor from
    // freeing it twice.
    rcFreeHeightField(r.hf);
    r.hf = nullptr;
    // The order matters: erosion pulls the walkable area back from walls by the agent radius, the
    // distance field measures what is left, and the regions grow from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf) || !rcBuildDistanceField(&ctx, *r.chf) ||
        !rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "navigation: building regions failed";
        return nullptr;
    }
    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset)) {
        error = "navigation: building contours failed";
        return nullptr;
    }
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) {
        error = "navigation: building polygons failed";
        return nullptr;
    }
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                           *r.dmesh)) {
        error = "navigation: building the detail mesh failed";
        return nullptr;
    }
    if (r.pmesh->npolys == 0) {
        error = "navigation: no walkable surface (check the floors and the agent's size)";
        return nullptr;
    }
    // Detour stores vertex indices in 16 bits and refuses a tile with 0xffff or more.
    if (r.pmesh->nverts >= 0xffff) {
        error = "navigation: the mesh has too many vertices for one tile; raise navigation.cellSize";
        return nullptr;
    }
    // Recast leaves the flags for the caller to fill, and the filter in init() accepts only
    // polygons that carry kWalkFlag.
    for (int i = 0; i < r.pmesh->npolys; ++i) r.pmesh->flags[i] = r.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    std::copy(r.pmesh->bmin, r.pmesh->bmin + 3, p.bmin);
    std::copy(r.pmesh->bmax, r.pmesh->bmax + 3, p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "navigation: Detour refused the baked polygons";
        return nullptr;
    }
    // Detour allocated the block, so it is copied into our vector and released with dtFree.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    std::shared_ptr<NavMeshData> d(new NavMeshData());
    d->impl_->settings = s;
    if (!d->impl_->init(std::move(bytes))) {
        error = "navigation: Detour could not load the baked mesh";
        return nullptr;
    }
    return d;
}

// ------------------------------------------------------------------ queries

bool NavMeshData::samplePosition(const Vector3& p, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    Vector3 on;
    // Written as a negated comparison so that NaN is refused too; the search loop ends on h >=
    // maxDistance, which NaN never meets.
    if (!(maxDistance > 0) || !impl_->nearestWithin(p, maxDistance, on)) return false;
    hit.position = on;
    hit.distance = Vector3::distance(p, on);
    hit.hit = true;
    return true;
}

bool NavMeshData::calculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    const Impl& m = *impl_;
    Vector3 start, end;
    // The start must lie within two agent heights of the mesh, but the destination is pulled in
    // from up to 1000 units away.
    dtPolyRef sref = m.nearestWithin(from, 2.f * m.settings.agentHeight, start);
    dtPolyRef eref = m.nearestWithin(to, 1000.f, end);
    if (!sref || !eref) return false;
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    dtStatus st = m.query->findPath(sref, eref, dtv(start), dtv(end), &m.filter, polys, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // The chain also stops short when it fills the buffer, so its last polygon is compared with
    // the target as well.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != eref;
    // Moves the end onto the last polygon reached, so the corners stay inside the chain.
    if (partial) {
        float c[3];
        m.query->closestPointOnPoly(polys[n - 1], dtv(end), c, nullptr);
        end = toVec(c);
    }
    float corners[kMaxPathPolys * 3];
    int nc = 0;
    // Pulls the polygon chain tight into the points where the route bends, with start and end
    // included.
    m.query->findStraightPath(dtv(start), dtv(end), polys, n, corners, nullptr, nullptr, &nc, kMaxPathPolys);
    for (int i = 0; i < nc; ++i) path.corners.push_back(toVec(corners + i * 3));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

// Without a current world or a baked mesh this returns false and hit stays reset.
bool NavMesh::samplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
    hit = {};
    World* w = World::currentOrNull();
    auto mesh = w ? NavigationSystem::of(*w).mesh() : nullptr;
    return mesh && mesh->samplePosition(point, maxDistance, hit);
}

bool NavMesh::calculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    // Resets the path before the lookup, so no corners from an earlier call survive a failure.
    path = {};
    World* w = World::currentOrNull();
    auto mesh = w ? NavigationSystem::of(*w).mesh() : nullptr;
    return mesh && mesh->calculatePath(from, to, path);
}

}  // namespace engine
