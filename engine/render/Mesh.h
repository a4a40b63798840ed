#pragma once
// Triangle geometry as plain data: drawn by the renderer, used by mesh colliders and the
// navigation bake. The renderer uploads it lazily and re-uploads when `version` changes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Vector.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    bool contains(const Vector3& p) const;
    void encapsulate(const Vector3& p);
    static Bounds fromMinMax(const Vector3& mn, const Vector3& mx);
};

class Mesh : public Asset {
    NL_CLASS(Mesh, Asset)
public:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;   // empty or one per position
    std::vector<Vector2> uvs;       // empty or one per position
    std::vector<std::uint32_t> indices;  // triangles, clockwise front faces seen from outside (left-handed)
    std::uint64_t version = 1;      // bump after editing so the renderer re-uploads

    Bounds bounds() const;
    void recalculateNormals();

    // Unit primitives centred on the origin: cube 1 m, sphere 1 m across, capsule 1 m across
    // and 2 m tall (along y), cylinder 1 m across and 2 m tall, plane 10 x 10 m facing up,
    // quad 1 x 1 m facing -z (towards a camera looking along +z).
    enum class Primitive { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
    static std::shared_ptr<Mesh> primitive(Primitive p);  // a fresh copy, free to edit
    // One instance per primitive for the whole run: never edit it (renderers share it).
    static std::shared_ptr<const Mesh> sharedPrimitive(Primitive p);
    static bool primitiveFromName(std::string_view name, Primitive& out);
    // Wavefront OBJ (positions, normals, uvs, triangles and convex polygons). Files are in
    // OBJ's usual right-handed frame with counter-clockwise fronts; z is mirrored and the
    // winding turned on import.
    // Missing normals are computed; uv (0, 0) ends up at the top-left of the image.
    static std::shared_ptr<Mesh> loadObj(const std::string& file, std::string& error);
    static std::shared_ptr<Mesh> parseObj(std::string_view text, std::string_view fileLabel, std::string& error);
};

}  // namespace engine
