/*
 * Builds triangle meshes, either from formulas for six basic shapes or from Wavefront OBJ text,
 * and computes their bounds and normals. The shape builders append matching positions, normals and
 * texture coordinates through one small helper, and round shapes share a routine that spins a
 * profile about the y axis. The OBJ reader collects raw elements, merges identical face corners
 * into single vertices, and falls back on computed normals if the file's are incomplete. Both
 * routes wind front faces clockwise in a left-handed frame. Basic shapes can also be had as shared
 * read-only copies, built on first request.
 */
#include "engine/platform/Files.h"
#include "engine/render/Mesh.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/math/Mathf.h"

namespace engine {

// No fields are registered: geometry comes from the builders or from OBJ text.
NL_REGISTER(Mesh) {}

// ------------------------------------------------------------------ Bounds

bool Bounds::contains(const Vector3& p) const {
    // Distances are measured from the centre, so points exactly on a face count as inside.
    Vector3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

// The box only grows. With centre 0 and extents 1, adding (3, 0, 0) gives x from -1 to 3, so the
// centre's x becomes 1 and its x extent 2.
void Bounds::encapsulate(const Vector3& p) {
    *this = fromMinMax(Vector3::min(min(), p), Vector3::max(max(), p));
}

// Extents are half sizes, and each component of `mn` must not exceed that of `mx`, or an extent
// turns negative.
Bounds Bounds::fromMinMax(const Vector3& mn, const Vector3& mx) {
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

// ------------------------------------------------------------------ Mesh

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    // Starting from a real point, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 mn = positions.front(), mx = positions.front();
    for (const Vector3& p : positions) {
        mn = Vector3::min(mn, p);
        mx = Vector3::max(mx, p);
    }
    return Bounds::fromMinMax(mn, mx);
}

// Sums the normals of the faces around each vertex, then normalizes. Faces blend smoothly only
// where they share a vertex index; vertices duplicated at a seam keep separate normals.
void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index past the end is left out, as it would read and write outside
        // the arrays.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise seen from outside in a left-handed frame: this cross product points out.
        // Its length weights each face by its area.
        Vector3 n = Vector3::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
    // Marks the mesh as changed for anyone comparing versions.
    ++version;
}

namespace {

// Builders below emit quads as (bottom-left, top-left, top-right, bottom-right) as seen
// from the front, which is clockwise for this engine's front faces.
struct Builder {
    Mesh& m;
    // Pushes to all three arrays together so that one index fits them all, and returns that index
    // for use in tri and quad.
    std::uint32_t vertex(Vector3 p, Vector3 n, Vector2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Splits along the diagonal from bottom-left to top-right; both halves keep the clockwise
    // order of the corners.
    void quad(std::uint32_t bl, std::uint32_t tl, std::uint32_t tr, std::uint32_t br) {
        tri(bl, tl, tr);
        tri(bl, tr, br);
    }
};

// Each face has its own four vertices, 24 in all, because a corner shared by three faces would
// need three different normals.
void buildCube(Mesh& m) {
    Builder b{m};
    // Each face: outward normal, and the right/up axes as seen from outside.
    struct Face {
        Vector3 n, right, up;
    };
    // For each row, the cross product of up and right must equal the normal. A flipped axis would
    // turn the face's winding inside out.
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards a camera looking along +z)
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
    };
    for (const Face& f : faces) {
        Vector3 c = f.n * 0.5f;
        Vector3 r = f.right * 0.5f, u = f.up * 0.5f;
        // Texture v runs downwards, so the bottom corners get 1 and the top corners 0.
        auto bl = b.vertex(c - r - u, f.n, {0, 1});
        auto tl = b.vertex(c - r + u, f.n, {0, 0});
        auto tr = b.vertex(c + r + u, f.n, {1, 0});
        auto br = b.vertex(c + r - u, f.n, {1, 1});
        b.quad(bl, tl, tr, br);
    }
}

// A surface of revolution about y: rings from the top down, each ring a circle of
// `segments` + 1 vertices (the seam repeats for the texture). Profile gives radius, y, and
// the profile's outward normal in the (radial, y) plane.
struct ProfilePoint {
    // `v` is the texture coordinate down the profile, 0 at the top and 1 at the bottom in the
    // shapes below.
    float radius, y, nr, ny, v;
};

// The profile must run from top to bottom, since the quads take ring r as their upper edge and
// ring r + 1 as their lower one.
void revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    Builder b{m};
    // Indices are offset by what the mesh already holds, so a surface can be added to existing
    // geometry.
    std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float a = u * 2.f * mathf::PI;
            // Going round clockwise seen from above (+x towards +z) keeps quads clockwise from outside.
            float cx = std::cos(a), cz = -std::sin(a);
            b.vertex({cx * p.radius, p.y, cz * p.radius}, Vector3{cx * p.nr, p.ny, cz * p.nr}.normalized(), {u, p.v});
        }
    }
    // Vertices per ring including the repeated seam: 24 segments give 25, so vertex s of ring r
    // sits at base + 25 * r + s.
    std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t top0 = base + static_cast<std::uint32_t>(r) * stride + s;
            std::uint32_t bot0 = top0 + stride;
            // Seen from outside, increasing s runs to the left.
            std::uint32_t tl = top0 + 1, tr = top0, bl = bot0 + 1, br = bot0;
            // A band is skipped only if both its rings have shrunk to the axis. At a sphere's pole
            // just one has, so the quad yields one real triangle and one of zero area.
            if (profile[r].radius > 1e-6f || profile[r + 1].radius > 1e-6f) b.quad(bl, tl, tr, br);
        }
    }
}

// Radius 0.5 about the origin. The defaults give 13 rings of 25 vertices, 325 in total.
void buildSphere(Mesh& m, int segments = 24, int rings = 12) {
    std::vector<ProfilePoint> prof;
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / rings;
        float phi = t * mathf::PI;  // 0 at the top
        float s = std::sin(phi), c = std::cos(phi);
        prof.push_back({0.5f * s, 0.5f * c, s, c, t});
    }
    revolve(m, prof, segments);
}

void buildCapsule(Mesh& m, int segments = 24, int capRings = 6) {
    std::vector<ProfilePoint> prof;
    const float radius = 0.5f, half = 0.5f;  // cylinder part from -0.5 to 0.5, caps to +-1
    for (int r = 0; r <= capRings; ++r) {
        float phi = (static_cast<float>(r) / capRings) * mathf::PI * 0.5f;
        float s = std::sin(phi), c = std::cos(phi);
        float y = half + radius * c;
        // Mapping v by height spreads the texture evenly along y: the upper cap's rim at y = 0.5
        // gets 0.25, the lower cap's rim at -0.5 gets 0.75.
        prof.push_back({radius * s, y, s, c, (1.f - y) / 2.f});
    }
    // The equator is emitted twice, at y = 0.5 and y = -0.5. The band revolve puts between those
    // two rings is the straight cylinder wall.
    for (int r = 0; r <= capRings; ++r) {
        float phi = mathf::PI * 0.5f + (static_cast<float>(r) / capRings) * mathf::PI * 0.5f;
        float s = std::sin(phi), c = std::cos(phi);
        float y = -half + radius * c;
        prof.push_back({radius * s, y, s, c, (1.f - y) / 2.f});
    }
    revolve(m, prof, segments);
}

// A flat cap of radius 0.5 at height `y`, made as a fan around a centre vertex; `up` picks both
// the normal and the winding.
void disc(Mesh& m, float y, bool up, int segments) {
    Builder b{m};
    Vector3 n = up ? Vector3::up() : Vector3::down();
    auto centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / segments * 2.f * mathf::PI;
        float cx = std::cos(a), cz = -std::sin(a);
        // Projects the texture straight down the y axis, so the edge at +z meets the top of the
        // image and the edge at +x its right side.
        b.vertex({cx * 0.5f, y, cz * 0.5f}, n, {0.5f + cx * 0.5f, 0.5f - cz * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        // Angle runs clockwise seen from above, so (centre, s, s+1) is clockwise from above.
        if (up) b.tri(centre, first + s, first + s + 1);
        else b.tri(centre, first + s + 1, first + s);
    }
}

// The caps bring their own rim vertices instead of reusing the wall's, which keeps the edge sharp:
// wall normals point sideways, cap normals along y. The total height is 2, from -1 to 1.
void buildCylinder(Mesh& m, int segments = 24) {
    revolve(m, {{0.5f, 1.f, 1.f, 0.f, 0.f}, {0.5f, -1.f, 1.f, 0.f, 1.f}}, segments);
    disc(m, 1.f, true, segments);
    disc(m, -1.f, false, segments);
}

// A 10 by 10 sheet facing up, cut into 100 squares with 121 shared vertices. Its indices count
// from 0, so the mesh must be empty on entry.
void buildPlane(Mesh& m, int cells = 10) {
    Builder b{m};
    const float size = 10.f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            // Flipping v puts the top of the image at the +z edge.
            b.vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, Vector3::up(), {u, 1.f - v});
        }
    auto at = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            // Seen from above: -z is "down" on the page, +x right.
            b.quad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
}

// A unit square facing -z, towards a camera that looks along +z.
void buildQuad(Mesh& m) {
    Builder b{m};
    Vector3 n{0, 0, -1};
    auto bl = b.vertex({-0.5f, -0.5f, 0}, n, {0, 1});
    auto tl = b.vertex({-0.5f, 0.5f, 0}, n, {0, 0});
    auto tr = b.vertex({0.5f, 0.5f, 0}, n, {1, 0});
    auto br = b.vertex({0.5f, -0.5f, 0}, n, {1, 1});
    b.quad(bl, tl, tr, br);
}

}  // namespace

// Gives the caller a new mesh on each call, free to edit, unlike the shared ones from
// sharedPrimitive.
std::shared_ptr<Mesh> Mesh::primitive(Primitive p) {
    auto m = std::make_shared<Mesh>();
    switch (p) {
        case Primitive::Cube: buildCube(*m); break;
        case Primitive::Sphere: buildSphere(*m); break;
        case Primitive::Capsule: buildCapsule(*m); break;
        case Primitive::Cylinder: buildCylinder(*m); break;
        case Primitive::Plane: buildPlane(*m); break;
        case Primitive::Quad: buildQuad(*m); break;
    }
    return m;
}

std::shared_ptr<const Mesh> Mesh::sharedPrimitive(Primitive p) {
    // Indexed by the enumerator's value, so adding a primitive means enlarging this array as well
    // as extending the switch above.
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    auto& slot = cache[static_cast<std::size_t>(p)];
    if (!slot) slot = primitive(p);
    return slot;
}

// Ignores case, so "Cube" and "cube" both match. `out` keeps its old value when the name is
// unknown.
bool Mesh::primitiveFromName(std::string_view name, Primitive& out) {
    static const std::pair<std::string_view, Primitive> names[] = {
        {"cube", Primitive::Cube},         {"sphere", Primitive::Sphere}, {"capsule", Primitive::Capsule},
        {"cylinder", Primitive::Cylinder}, {"plane", Primitive::Plane},   {"quad", Primitive::Quad},
    };
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (auto& [n, p] : names)
        if (lower == n) {
            out = p;
            return true;
        }
    return false;
}

// ------------------------------------------------------------------ OBJ

namespace {

bool parseFloat(std::string_view s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be consumed: "1.5x" parses as 1.5 but stops early and is refused.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The words are views into `line`, so they are valid only while its text lives. Treating '\r' as a
// blank lets files with Windows line endings parse.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) w.push_back(line.substr(start, i - start));
    }
    return w;
}

// OBJ indices are 1-based; negative ones count back from the latest element.
bool objIndex(std::string_view s, std::size_t count, int& out) {
    // An omitted part, as in the middle of "5//2", is allowed and reported as -1.
    if (s.empty()) {
        out = -1;
        return true;
    }
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v == 0) return false;
    // With 8 elements read so far, "1" gives 0, "-1" gives 7 and "9" is refused by the range check
    // below.
    long idx = v > 0 ? v - 1 : static_cast<long>(count) + v;
    if (idx < 0 || idx >= static_cast<long>(count)) return false;
    out = static_cast<int>(idx);
    return true;
}

}  // namespace

// Reads line by line in a single pass. A face can only refer to elements listed above it, because
// indices are checked against what has been read so far.
std::shared_ptr<Mesh> Mesh::parseObj(std::string_view text, std::string_view fileLabel, std::string& error) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> tex;
    auto mesh = std::make_shared<Mesh>();
    // A mesh vertex has a single index for position, texture coordinate and normal, while OBJ
    // indexes them separately. Each distinct combination therefore becomes one vertex, and later
    // corners with the same text reuse it.
    std::unordered_map<std::string, std::uint32_t> corners;  // "v/vt/vn" -> vertex
    bool anyNormals = false, missingNormals = false, anyUvs = false;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = std::string(fileLabel) + ":" + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines are counted too, so the number in an error matches the one in an
        // editor.
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = splitWords(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // OBJ files are right-handed (+z towards the viewer, counter-clockwise fronts).
        // Mirroring z gives this engine's left-handed frame with the picture unchanged, so
        // faces are wound the other way round to become clockwise fronts.
        if (w[0] == "v" || w[0] == "vn") {
            float f[3];
            if (w.size() < 4 || !parseFloat(w[1], f[0]) || !parseFloat(w[2], f[1]) || !parseFloat(w[3], f[2]))
                return fail("expected \"" + std::string(w[0]) + " x y z\"");
            (w[0] == "v" ? pos : nrm).push_back({f[0], f[1], -f[2]});
        } else if (w[0] == "vt") {
            float f[2] = {0, 0};
            if (w.size() < 2 || !parseFloat(w[1], f[0]) || (w.size() > 2 && !parseFloat(w[2], f[1])))
                return fail("expected \"vt u v\"");
            tex.push_back({f[0], 1.f - f[1]});  // OBJ's v runs up from the bottom of the image
        } else if (w[0] == "f") {
            if (w.size() < 4) return fail("a face needs at least three corners");
            std::vector<std::uint32_t> face;
            for (std::size_t i = 1; i < w.size(); ++i) {
                std::string key(w[i]);
                if (auto it = corners.find(key); it != corners.end()) {
                    face.push_back(it->second);
                    continue;
                }
                std::string_view c = w[i];
                std::string_view parts[3];
                int np = 0;
                std::size_t s0 = 0;
                // Splits "5//2" into "5", an empty part and "2". A bare "5" stops after one part,
                // leaving `ti` and `ni` at -1.
                while (np < 3) {
                    std::size_t slash = c.find('/', s0);
                    parts[np++] = c.substr(s0, slash == std::string_view::npos ? std::string_view::npos : slash - s0);
                    if (slash == std::string_view::npos) break;
                    s0 = slash + 1;
                }
                int vi, ti = -1, ni = -1;
                if (parts[0].empty() || !objIndex(parts[0], pos.size(), vi))
                    return fail("face corner \"" + key + "\" names no vertex");
                if (np > 1 && !objIndex(parts[1], tex.size(), ti))
                    return fail("face corner \"" + key + "\" names no texture coordinate");
                if (np > 2 && !objIndex(parts[2], nrm.size(), ni))
                    return fail("face corner \"" + key + "\" names no normal");
                mesh->positions.push_back(pos[vi]);
                // Missing values are filled with defaults to keep the three arrays the same
                // length; the flags below decide afterwards whether the filled arrays are kept.
                mesh->uvs.push_back(ti >= 0 ? tex[ti] : Vector2{});
                mesh->normals.push_back(ni >= 0 ? nrm[ni] : Vector3{});
                anyUvs |= ti >= 0;
                anyNormals |= ni >= 0;
                missingNormals |= ni < 0;
                auto id = static_cast<std::uint32_t>(mesh->positions.size() - 1);
                corners.emplace(std::move(key), id);
                face.push_back(id);
            }
            // Convex polygons as a fan, wound clockwise.
            for (std::size_t i = 1; i + 1 < face.size(); ++i)
                mesh->indices.insert(mesh->indices.end(), {face[0], face[i + 1], face[i]});
        }
        // o, g, s, usemtl, mtllib, l, p: not needed for drawing or colliders.
        if (end == text.size()) break;
    }
    // Points without faces are an error, as is empty text.
    if (mesh->indices.empty()) {
        error = std::string(fileLabel) + ": no faces";
        return nullptr;
    }
    // Dropped if no corner named a texture coordinate, when the array holds nothing but filler.
    if (!anyUvs) mesh->uvs.clear();
    // One corner without a normal is enough to recompute them all, which also replaces the normals
    // the file did supply.
    if (!anyNormals || missingNormals) mesh->recalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::loadObj(const std::string& file, std::string& error) {
    std::string text;
    if (!files::read(file, text, error)) return nullptr;
    return parseObj(text, file, error);
}

namespace {
// As with materials, initializing the constant registers the loader before any asset of this type
// is asked for by main.
[[maybe_unused]] const bool g_meshLoader = [] {
    assets::registerLoader(Mesh::staticClass(), [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        // The match is exact, so a file ending in ".OBJ" is refused as well.
        if (file.extension() != ".obj") {
            error = file.string() + ": meshes are Wavefront OBJ files (.obj)";
            return nullptr;
        }
        return Mesh::loadObj(file.string(), error);
    });
    return true;
}();
}  // namespace

}  // namespace engine
