#pragma once
// Marks a box as navigation geometry: walkable (a floor, a ramp, the top of a crate) or
// only blocking. The box follows the object's transform at bake time. Static colliders
// count as well; this is for geometry the physics does not know about.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {

class NavMeshGeometry final : public Behaviour {
    NL_CLASS(NavMeshGeometry, Behaviour)
public:
    Vector3 center{};
    Vector3 size{1, 1, 1};
    bool walkable = true;

    // Appends the box's twelve triangles in world space.
    void appendTriangles(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& indices,
                         std::vector<bool>& walkableFlags) const;
};

}  // namespace engine
