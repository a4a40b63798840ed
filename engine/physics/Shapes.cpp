// Collider geometry without the physics world: bounds, closest points and triangles for
// the navigation bake, all straight from the transforms.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics::detail::ShapeDesc;

namespace {

// Computes collider geometry by arithmetic alone: the world box around a shape, its nearest point
// to a position, and triangles for colliders that no dynamic body carries. Each path has
// describe() fill a ShapeDesc, takes the world centre, rotation and absolute scale, and switches
// on the kind of shape. Capsules go through capsuleOf in all three, so their dimensions agree,
// while meshes use the object's full matrix. Boxes and round shapes reach the caller's arrays
// through TriangleSink, which settles the winding; meshes are appended directly.
Vector3 absv(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxOf(float a, float b) { return a > b ? a : b; }

// Any value other than 0 or 2 gives the Y axis.
Vector3 axisVector(int axis) {
    return axis == 0 ? Vector3::right() : axis == 2 ? Vector3::forward() : Vector3::up();
}

// A capsule as a segment and a radius, world space.
struct Segment {
    Vector3 a, b;
    float radius;
};

Segment capsuleOf(const ShapeDesc& d, const Vector3& c, const Quaternion& q, const Vector3& s) {
    // A controller always stands along Y. Clamping the direction keeps s[axis] below within its
    // three components.
    int axis = d.kind == ShapeDesc::Kind::Controller ? 1 : std::clamp(d.direction, 0, 2);
    // The radius takes the larger of the two scales across the axis, so the cross-section stays
    // round under uneven scaling.
    float radial = axis == 0 ? maxOf(s.y, s.z) : axis == 1 ? maxOf(s.x, s.z) : maxOf(s.x, s.y);
    float r = std::fabs(d.radius) * radial;
    // The height runs from tip to tip, so the caps are taken off it. Height 2 and radius 0.5 at
    // scale (1, 3, 2) along Y give r = 1 and half = 3 - 1 = 2. A height too short for its caps
    // gives 0, which is a sphere.
    float half = maxOf(0.f, std::fabs(d.height) * s[axis] * 0.5f - r);
    Vector3 dir = q * axisVector(axis);
    return {c - dir * half, c + dir * half, r};
}

Vector3 closestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A capsule shrunk to a sphere has equal ends; returning here avoids dividing by zero.
    if (len2 < 1e-12f) return a;
    // Clamping stops at the ends: from (0, 0, 0) to (4, 0, 0), the point (6, 1, 0) gives 24 / 16 =
    // 1.5, cut to 1, which is the far end.
    float t = std::clamp(Vector3::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 closestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Tests the corner and edge regions in turn and returns at the first match; the face is what
    // remains. The dot products are shared between tests, so their order matters.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::dot(ab, ap), d2 = Vector3::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::dot(ab, bp), d4 = Vector3::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With a (0, 0, 0), b (4, 0, 0), c (0, 4, 0) and p (1, -2, 0), d1 is 4 and
    // d3 is -12, so the fraction is 4 / 16 and the result (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::dot(ab, cp), d6 = Vector3::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.f / (va + vb + vc);
    // p projects inside the face. vb and vc over the sum are the weights of b and c, and a takes
    // the rest.
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Appends to arrays owned by the caller, which must outlive the sink. Each triangle gets three
// vertices of its own, so nothing is shared between neighbours.
struct TriangleSink {
    std::vector<Vector3>& v;
    std::vector<std::uint32_t>& idx;
    // Adds a triangle wound so that cross(b - a, c - a) points along `outward`.
    void add(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
        // Read before the vertices go in: with 6 already stored, the new triangle is 6, 7, 8.
        auto base = static_cast<std::uint32_t>(v.size());
        bool flip = Vector3::dot(Vector3::cross(b - a, c - a), outward) < 0;
        v.push_back(a);
        v.push_back(flip ? c : b);
        v.push_back(flip ? b : c);
        idx.push_back(base);
        idx.push_back(base + 1);
        idx.push_back(base + 2);
    }
};

// A latitude-longitude ball around a segment (a sphere when the segment is a point).
void roundShape(TriangleSink& out, const Segment& s) {
    constexpr int slices = 12, stacks = 4;  // stacks per cap
    Vector3 axis = (s.b - s.a).normalized();
    // A sphere passes the same point twice, so there is no direction to take and any axis would
    // do.
    if (axis == Vector3::zero()) axis = Vector3::up();
    // The helper vector must not be parallel to the axis, or the cross product vanishes; X
    // replaces Y when the axis is close to vertical.
    Vector3 u = Vector3::cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
    Vector3 w = Vector3::cross(axis, u);
    // Rings from the pole beyond `a` to the pole beyond `b`; the two equators bound the side.
    std::vector<std::vector<Vector3>> rings;
    for (int cap = 0; cap < 2; ++cap)
        for (int i = 0; i <= stacks; ++i) {
            // The first cap runs from -90 degrees to 0 and the second from 0 to 90. With 4 stacks,
            // i = 1 of the first cap is at -67.5.
            float phi = mathf::PI * 0.5f * (static_cast<float>(cap == 0 ? i - stacks : i) / stacks);
            const Vector3& c = cap == 0 ? s.a : s.b;
            std::vector<Vector3> ring;
            for (int k = 0; k < slices; ++k) {
                float th = 2 * mathf::PI * static_cast<float>(k) / slices;
                Vector3 radial = (u * std::cos(th) + w * std::sin(th)) * std::cos(phi) + axis * std::sin(phi);
                ring.push_back(c + radial * s.radius);
            }
            rings.push_back(std::move(ring));
        }
    auto tri = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        // The limit is a small number, not zero, because rounding leaves the points of a pole ring
        // slightly apart.
        if (Vector3::cross(b - a, c - a).sqrMagnitude() < 1e-14f) return;  // poles, or a sphere's empty side
        Vector3 mid = (a + b + c) / 3.f;
        // Measured from the nearest point of the segment, so it points away from the core on the
        // caps and on the side alike.
        Vector3 outward = mid - closestOnSegment(mid, s.a, s.b);
        out.add(a, b, c, outward.sqrMagnitude() > 0 ? outward : axis);
    };
    // Ten rings make nine bands. The middle one joins the two equators: the side of a capsule, or
    // nothing for a sphere.
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int k = 0; k < slices; ++k) {
            int k2 = (k + 1) % slices;
            tri(rings[i][k], rings[i + 1][k], rings[i + 1][k2]);
            tri(rings[i][k], rings[i + 1][k2], rings[i][k2]);
        }
}

void boxShape(TriangleSink& out, const Vector3& c, const Quaternion& q, const Vector3& half) {
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.f, 1.f}) {
            Vector3 n = axisVector(axis) * sign;
            Vector3 e1 = axisVector((axis + 1) % 3), e2 = axisVector((axis + 2) % 3);
            // n holds one coordinate at the face while a and b run over the other two. On the +X
            // face of a box with half sizes (1, 2, 3), each corner has local x = 1, y = 2 or -2,
            // and z = 3 or -3.
            auto corner = [&](float a, float b) {
                Vector3 local = Vector3::scale(n + e1 * a + e2 * b, half);
                return c + q * local;
            };
            Vector3 p00 = corner(-1, -1), p10 = corner(1, -1), p11 = corner(1, 1), p01 = corner(-1, 1);
            Vector3 outward = q * n;
            // Opposite faces list their corners in the same pattern, so one of them would face
            // inwards; the sink turns it round using `outward`.
            out.add(p00, p10, p11, outward);
            out.add(p00, p11, p01, outward);
        }
}

}  // namespace

// ---------------------------------------------------------------- colliders

void Collider::worldFrame(Vector3& c, Quaternion& q, Vector3& s) const {
    Transform& t = transform();
    c = t.transformPoint(center);
    // A controller stays upright however its object is turned.
    q = dynamic_cast<const CharacterController*>(this) ? Quaternion::identity() : t.rotation();
    // Negative scales lose their sign here so that sizes stay positive; the centre above still
    // follows the mirrored transform.
    s = absv(t.lossyScale());
}

Bounds Collider::bounds() const {
    ShapeDesc d;
    describe(d);
    Vector3 c, s;
    Quaternion q;
    worldFrame(c, q, s);
    // Zero extents at the centre are also the answer for a collider without a shape.
    Bounds b{c, {}};
    switch (d.kind) {
        case ShapeDesc::Kind::None: break;
        case ShapeDesc::Kind::Box: {
            Vector3 h = Vector3::scale(absv(d.size), s) * 0.5f;
            Vector3 x = absv(q * Vector3::right()), y = absv(q * Vector3::up()), z = absv(q * Vector3::forward());
            // Each half size adds its reach along every world axis. A cube of half size 1 turned
            // 45 degrees about Y reaches 0.707 + 0.707, about 1.414, along X.
            b.extents = x * h.x + y * h.y + z * h.z;
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = std::fabs(d.radius) * maxOf(s.x, maxOf(s.y, s.z));
            b.extents = {r, r, r};
            break;
        }
        case ShapeDesc::Kind::Capsule:
        case ShapeDesc::Kind::Controller: {
            Segment seg = capsuleOf(d, c, q, s);
            Vector3 r{seg.radius, seg.radius, seg.radius};
            Vector3 mn = Vector3::min(seg.a, seg.b) - r, mx = Vector3::max(seg.a, seg.b) + r;
            b.center = (mn + mx) * 0.5f;
            b.extents = (mx - mn) * 0.5f;
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            // Finds the box of the untransformed vertices, then bounds its eight transformed
            // corners. The result encloses the mesh but can be looser than the tightest box when
            // the object is turned. Each call reads every vertex.
            const Matrix4x4& m = transform().localToWorldMatrix();
            Vector3 lo{mathf::Infinity, mathf::Infinity, mathf::Infinity}, hi = -lo;
            for (const Vector3& p : d.mesh->positions) {
                lo = Vector3::min(lo, p);
                hi = Vector3::max(hi, p);
            }
            Vector3 mn = lo, mx = hi;
            bool first = true;
            for (int i = 0; i < 8; ++i) {
                // The three bits of i pick high or low per axis: i = 5 takes high x, low y, high
                // z.
                Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
                Vector3 w = m.multiplyPoint3x4(corner + center);
                mn = first ? w : Vector3::min(mn, w);
                mx = first ? w : Vector3::max(mx, w);
                first = false;
            }
            b.center = (mn + mx) * 0.5f;
            b.extents = (mx - mn) * 0.5f;
            break;
        }
    }
    return b;
}

Vector3 Collider::closestPoint(const Vector3& p) const {
    ShapeDesc d;
    describe(d);
    Vector3 c, s;
    Quaternion q;
    worldFrame(c, q, s);
    switch (d.kind) {
        case ShapeDesc::Kind::None: return c;
        case ShapeDesc::Kind::Box: {
            Vector3 h = Vector3::scale(absv(d.size), s) * 0.5f;
            // Clamping works only along the box's own axes, so the point is turned into them and
            // the result turned back. A point already inside is not changed by the clamp and comes
            // back as itself, up to rounding.
            Vector3 local = q.inverse() * (p - c);
            Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
            return c + q * clamped;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = std::fabs(d.radius) * maxOf(s.x, maxOf(s.y, s.z));
            Vector3 v = p - c;
            float len = v.magnitude();
            // Points inside return first, so len is greater than zero wherever it divides.
            return len <= r ? p : c + v * (r / len);
        }
        case ShapeDesc::Kind::Capsule:
        case ShapeDesc::Kind::Controller: {
            Segment seg = capsuleOf(d, c, q, s);
            Vector3 on = closestOnSegment(p, seg.a, seg.b);
            Vector3 v = p - on;
            float len = v.magnitude();
            return len <= seg.radius ? p : on + v * (seg.radius / len);
        }
        case ShapeDesc::Kind::Mesh: {
            const Mesh& mesh = *d.mesh;
            const Matrix4x4& m = transform().localToWorldMatrix();
            const std::size_t nv = mesh.positions.size();
            // Convex meshes and those on a body count as filled, so a point inside is its own
            // nearest point. Other meshes are bare surfaces and give a point on a triangle.
            bool solid = d.convex || attachedRigidbody();
            bool inside = solid;
            float best = mathf::Infinity;
            Vector3 result = c;
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                auto ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
                // Triangles that name a vertex beyond the array are skipped, not read.
                if (ia >= nv || ib >= nv || ic >= nv) continue;
                Vector3 a = m.multiplyPoint3x4(mesh.positions[ia] + center);
                Vector3 b = m.multiplyPoint3x4(mesh.positions[ib] + center);
                Vector3 cc = m.multiplyPoint3x4(mesh.positions[ic] + center);
                Vector3 on = closestOnTriangle(p, a, b, cc);
                // Squared distances order the same way as distances and save a square root per
                // triangle.
                float dist = (on - p).sqrMagnitude();
                if (dist < best) {
                    best = dist;
                    result = on;
                }
                // Being in front of a single face is enough to rule out inside. The front is the
                // side that cross(b - a, cc - a) points to, so the test depends on the winding.
                if (inside && Vector3::dot(Vector3::cross(b - a, cc - a), p - a) > 0) inside = false;
            }
            return inside ? p : result;
        }
    }
    return c;
}

// ---------------------------------------------------------------- navigation triangles

namespace physics {

// Adds to whatever the two arrays already hold, so several calls can fill the same pair.
void gatherStaticTriangles(World& world, std::vector<Vector3>& vertices, std::vector<std::uint32_t>& indices) {
    TriangleSink out{vertices, indices};
    for (auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->destroyRequested()) continue;
        for (auto& comp : o->components()) {
            auto* col = dynamic_cast<Collider*>(comp.get());
            if (!col || !col->isActiveAndEnabled() || col->isTrigger || dynamic_cast<CharacterController*>(col)) continue;
            // Colliders on a dynamic body are left out, as they can move away; those on a
            // kinematic body stay in.
            if (Rigidbody* rb = col->attachedRigidbody(); rb && !rb->isKinematic) continue;
            ShapeDesc d;
            col->describe(d);
            Transform& t = col->transform();
            Vector3 c = t.transformPoint(col->center), s = absv(t.lossyScale());
            Quaternion q = t.rotation();
            switch (d.kind) {
                case ShapeDesc::Kind::None:
                case ShapeDesc::Kind::Controller: break;
                case ShapeDesc::Kind::Box: boxShape(out, c, q, Vector3::scale(absv(d.size), s) * 0.5f); break;
                case ShapeDesc::Kind::Sphere:
                    // Equal ends make roundShape build a sphere.
                    roundShape(out, {c, c, std::fabs(d.radius) * maxOf(s.x, maxOf(s.y, s.z))});
                    break;
                case ShapeDesc::Kind::Capsule: roundShape(out, capsuleOf(d, c, q, s)); break;
                case ShapeDesc::Kind::Mesh: {
                    const Mesh& mesh = *d.mesh;
                    const Matrix4x4& m = t.localToWorldMatrix();
                    const std::size_t nv = mesh.positions.size();
                    // Mesh indices count from the mesh's own first vertex, so they are shifted by
                    // what is stored already: with 100 vertices present, index 5 becomes 105.
                    auto base = static_cast<std::uint32_t>(vertices.size());
                    // Every vertex is copied, used or not, because dropping one would shift the
                    // indices after it.
                    for (const Vector3& p : mesh.positions) vertices.push_back(m.multiplyPoint3x4(p + col->center));
                    // A mirrored object turns its triangles inside out; keep them facing out.
                    bool mirrored = m.determinant() < 0;
                    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                        auto a = mesh.indices[i], b = mesh.indices[i + 1], cc = mesh.indices[i + 2];
                        if (a >= nv || b >= nv || cc >= nv) continue;
                        indices.push_back(base + a);
                        // Swapping two corners reverses the winding: under a scale of (-1, 1, 1)
                        // the determinant is negative, and triangle 0, 1, 2 is written as 0, 2, 1
                        // from the base.
                        indices.push_back(base + (mirrored ? cc : b));
                        indices.push_back(base + (mirrored ? b : cc));
                    }
                    break;
                }
            }
        }
    }
}

}  // namespace physics
}  // namespace engine
