/*
 * Turns the box into eight transformed corners and twelve triangles, appended to lists that may
 * already hold other geometry.
 */
#include "engine/nav/NavMeshGeometry.h"

#include "engine/core/SceneObject.h"

namespace engine {

NL_REGISTER(NavMeshGeometry) {
    c.field("center", &NavMeshGeometry::center).field("size", &NavMeshGeometry::size).field("walkable", &NavMeshGeometry::walkable);
}

void NavMeshGeometry::appendTriangles(std::vector<Vector3>& v, std::vector<std::uint32_t>& idx,
                                      std::vector<bool>& walk) const {
    const Transform& t = transform();
    const Vector3 h = size * 0.5f;
    // New indices start after the vertices already there: with 24 present, this box uses 24 to 31.
    const auto base = static_cast<std::uint32_t>(v.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: corner 5 is +x, -y, +z.
        Vector3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        v.push_back(t.transformPoint(center + corner));
    }
    // Two triangles per face; corner bits are x = 1, y = 2, z = 4.
    static const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                              {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (auto& f : faces) {
        for (std::uint32_t k : {f[0], f[1], f[2], f[0], f[2], f[3]}) idx.push_back(base + k);
        // One flag per triangle, so two per face, keeping the flags aligned with the indices.
        walk.push_back(walkable);
        walk.push_back(walkable);
    }
}

}  // namespace engine
