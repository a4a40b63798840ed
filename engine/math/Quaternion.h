#pragma once
// Unit quaternions for rotations, degrees at every interface.
// Left-handed frame: a positive rotation of forward about up gives right, of forward about
// right gives down (positive pitch looks down), of up about forward gives left.
// Euler angles: roll (z) first, then pitch (x), then yaw (y), i.e. q = yaw * pitch * roll.
#include <iosfwd>

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Degrees; applied roll (z), pitch (x), yaw (y).
    static Quaternion euler(float x, float y, float z);
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Each component in [0, 360). Near pitch +-90 (gimbal lock) roll reads as 0 and the
    // whole turn about the vertical goes to yaw.
    Vector3 eulerAngles() const;

    // A zero axis gives identity.
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Angle in 0..180 degrees with the matching axis; identity gives 0 about right().
    void toAngleAxis(float& degrees, Vector3& axis) const;
    // Rotation whose +z points along `forward` and whose +y lies in the plane of `up`.
    // A zero forward gives identity; an up parallel to forward is replaced by the
    // shortest turn from +z to forward.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Rotation taking right/up/forward to these orthonormal axes (the columns of its matrix).
    static Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 forward);
    // Shortest rotation taking direction `from` to direction `to`; identity for zero input.
    static Quaternion fromToRotation(Vector3 from, Vector3 to);

    // Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y,
                w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x,
                w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // Rotates a vector (assumes a unit quaternion).
    constexpr Vector3 operator*(const Vector3& v) const {
        // v + 2w(u x v) + 2 u x (u x v), u = (x, y, z)
        Vector3 u{x, y, z};
        Vector3 t = Vector3::cross(u, v) * 2.f;
        return v + t * w + Vector3::cross(u, t);
    }
    // Approximate and sign-insensitive: q and -q are the same rotation.
    bool operator==(const Quaternion& o) const;
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    constexpr Quaternion conjugate() const { return {-x, -y, -z, w}; }
    // Identity for a zero quaternion rather than NaNs.
    Quaternion inverse() const;
    Quaternion normalized() const;
    void normalize() { *this = normalized(); }

    static constexpr float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, 0..180.
    static float angle(const Quaternion& a, const Quaternion& b);
    // Normalised linear blend, the shortest way; t clamped to 0..1.
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Spherical blend, the shortest way; t clamped to 0..1.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns at most maxDegreesDelta towards `to`, never past it; a negative delta turns away.
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
