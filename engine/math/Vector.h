/*
 * Plain value types for vector arithmetic, with the short component operations inline and
 * constexpr. The three structs follow one pattern: binary operators return new values, compound
 * operators change the object, and the static functions work on copies of their operands.
 * Distances and normalising go through magnitude(), while angles, slerp, stepping and clamping are
 * declared here and defined in Vector.cpp. Nothing is shared between calls, so they can come in
 * any order.
 */
#pragma once
// 2, 3 and 4 component float vectors. Left-handed frame: +x right, +y up, +z forward.
// Equality is exact; use mathf::approximately or distance() for tolerant comparisons.
#include <cmath>
#include <iosfwd>

namespace engine {

namespace detail {
// Out-of-line so the headers stay free of <stdexcept>.
[[noreturn]] void vectorIndexOutOfRange(int index, int size);
}  // namespace detail

// The name is enough for Vector2, which takes a Vector3 by reference.
struct Vector3;

// Two floats that start at zero. Multiplying or dividing two Vector2 works per component, so the
// scalar product has to be asked for with dot().
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z.
    constexpr explicit Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 left() { return {-1, 0}; }

    // Maps 0 to x and 1 to y by comparison, not by pointer arithmetic. Any other index, negative
    // ones included, throws std::out_of_range through the helper, which never returns, so no
    // return statement has to follow it.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        detail::vectorIndexOutOfRange(i, 2);
    }
    // Reuses the writable version. The cast changes nothing in the object: the reference is read
    // at once and handed back as a copy.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    // Zero components in o are not checked for; with IEEE floats they give infinity or NaN in that
    // component alone.
    constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(Vector2 o) { x *= o.x; y *= o.y; return *this; }
    constexpr Vector2& operator/=(Vector2 o) { x /= o.x; y /= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    // As the negation of ==, this makes a vector that holds NaN unequal to everything, itself
    // included.
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which suits comparisons with a squared limit: (3, 4) gives 25, to be
    // held against 5 * 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Lengths under 1e-5 give zero rather than a blown-up direction.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    // A vector too short to normalise becomes zero, so unit length is not guaranteed afterwards.
    void normalize() { *this = normalized(); }

    // Equals |a| |b| cos(angle): positive below 90 degrees, zero when perpendicular, negative
    // beyond.
    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // A t outside 0..1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0). At t = 1
    // rounding may leave the result slightly off b.
    static constexpr Vector2 lerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Clamps t first, so 1.5 acts as 1. NaN fails both comparisons and carries through to the
    // result.
    static constexpr Vector2 lerp(Vector2 a, Vector2 b, float t) {
        return lerpUnclamped(a, b, t < 0 ? 0.f : (t > 1 ? 1.f : t));
    }
    // Moves at most maxDelta along the straight line and returns target itself once it is in
    // reach; a negative maxDelta moves away from it.
    static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDelta);
    // Chosen per component, so the result can differ from both inputs: (1, 5) and (3, 2) give (1,
    // 2). Where either side is NaN the comparison fails and b's component is taken.
    static constexpr Vector2 min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    // Keeps the direction and only ever shortens; a maxLength of zero or less gives the zero
    // vector.
    static Vector2 clampMagnitude(Vector2 v, float maxLength);
    static constexpr Vector2 scale(Vector2 a, Vector2 b) { return a * b; }
    // Unsigned angle in degrees, 0..180.
    static float angle(Vector2 from, Vector2 to);
    // Degrees, positive counter-clockwise (right towards up), -180..180.
    static float signedAngle(Vector2 from, Vector2 to);
    // normal must have unit length, because nothing here divides by its square. For (1, -1) and
    // normal (0, 1) the dot is -1, so (0, -2) is subtracted and the result is (1, 1).
    static constexpr Vector2 reflect(Vector2 inDirection, Vector2 normal) {
        return inDirection - normal * (2 * dot(normal, inDirection));
    }
    // Rotated 90 degrees counter-clockwise.
    constexpr Vector2 perpendicular() const { return {-y, x}; }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Three floats declared in the order x, y, z. NavMeshData::bake copies them as one block starting
// at x, so keep them adjacent and in this order. There is no per-component operator here; scale()
// does that job.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    // Explicit, so that a Vector2 does not turn into a Vector3 with z = 0 unnoticed.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector2 xy() const { return {x, y}; }

    // Takes 0 to 2; as in Vector2, any other index throws instead of reaching memory outside the
    // struct.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        detail::vectorIndexOutOfRange(i, 3);
    }
    float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // A length of 1e-5 or less yields zero, so callers that need a direction must be ready for a
    // zero vector. The bake relies on this to keep degenerate triangles from counting as walkable.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void normalize() { *this = normalized(); }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: cross(right, up) == forward.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        // Perpendicular to both inputs with length |a| |b| sin(angle), hence zero for parallel
        // ones. Swapping a and b flips the sign, which is what signedAngle() reads.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
        return lerpUnclamped(a, b, t < 0 ? 0.f : (t > 1 ? 1.f : t));
    }
    // Spherical blend of directions, magnitudes blended linearly; clamped t.
    static Vector3 slerp(Vector3 a, Vector3 b, float t);
    // Keeps turning when t leaves 0..1: with 90 degrees between a and b, t = 2 turns a by 180. If
    // either vector is nearly zero there is no direction to turn, and the result is a straight
    // lerp.
    static Vector3 slerpUnclamped(Vector3 a, Vector3 b, float t);
    // Never passes the target and lands exactly on it.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
    static constexpr Vector3 min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Like the Vector2 version, it leaves vectors within the limit untouched, bit for bit.
    static Vector3 clampMagnitude(Vector3 v, float maxLength);
    // Component-wise product (there is deliberately no Vector3 * Vector3).
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float angle(Vector3 from, Vector3 to);
    // Angle in degrees, signed by the rotation sense about `axis` (-180..180): a positive
    // value is the way a positive rotation about `axis` turns `from` towards `to`.
    static float signedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Zero when onNormal is (nearly) zero.
    static Vector3 project(Vector3 v, Vector3 onNormal);
    // What remains of v once its part along planeNormal is removed. The normal may have any
    // length; a nearly zero one returns v unchanged.
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
    // Unlike project(), this needs a unit normal.
    static constexpr Vector3 reflect(Vector3 inDirection, Vector3 normal) {
        return inDirection - normal * (2 * dot(normal, inDirection));
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
// Stands after Vector3 because reading v.x needs the complete type.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Four floats in which w is an ordinary component: it counts in length, dot product and equality,
// and xy() and xyz() drop it without dividing by it.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // This and the Vector2 form leave the components they lack at 0, and are explicit so that the
    // filling shows at the call.
    constexpr explicit Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr explicit Vector4(Vector2 v) : x(v.x), y(v.y) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }
    static constexpr Vector4 up() { return {0, 1, 0, 0}; }
    static constexpr Vector4 down() { return {0, -1, 0, 0}; }
    static constexpr Vector4 right() { return {1, 0, 0, 0}; }
    static constexpr Vector4 left() { return {-1, 0, 0, 0}; }

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 xyz() const { return {x, y, z}; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        detail::vectorIndexOutOfRange(i, 4);
    }
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(Vector4 o) const { return {x * o.x, y * o.y, z * o.z, w * o.w}; }
    constexpr Vector4 operator/(Vector4 o) const { return {x / o.x, y / o.y, z / o.z, w / o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    // The compound forms are built on the binary operators, so a change to one of those carries
    // over. The right side is computed in full before it is assigned.
    constexpr Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    constexpr Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    constexpr Vector4& operator*=(Vector4 o) { return *this = *this * o; }
    constexpr Vector4& operator/=(Vector4 o) { return *this = *this / o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // The length includes w: (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0, 0.8).
    Vector4 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void normalize() { *this = normalized(); }

    static constexpr float dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static constexpr Vector4 lerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 lerp(Vector4 a, Vector4 b, float t) {
        return lerpUnclamped(a, b, t < 0 ? 0.f : (t > 1 ? 1.f : t));
    }
    // Distance is measured over all four components, so a difference in w uses up part of
    // maxDelta.
    static Vector4 moveTowards(Vector4 current, Vector4 target, float maxDelta);
    static constexpr Vector4 min(Vector4 a, Vector4 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 max(Vector4 a, Vector4 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
    // The limit applies to the four-component length, so a large w shrinks x, y and z too.
    static Vector4 clampMagnitude(Vector4 v, float maxLength);
    static constexpr Vector4 scale(Vector4 a, Vector4 b) { return a * b; }
};

constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }

// "(x, y, z)" with a few decimals; for logs and test failure messages.
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine
