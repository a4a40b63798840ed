/*
 * Builds rotations from angles, directions and bases, converts them back, and blends between them.
 * Builders that need a direction fall back to identity when it has no length, which keeps NaNs
 * from spreading. lookRotation derives an orthonormal basis and hands it to fromBasis.
 * rotateTowards measures the gap with angle() and moves with slerpUnclamped, which itself drops to
 * lerpUnclamped for close rotations.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

float wrap360(double degrees) {
    float d = mathf::repeat(static_cast<float>(degrees), 360.f);
    // Guards the open end of the range, so 360 itself reads as 0.
    return d >= 360.f ? 0.f : d;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    // A quaternion stores the half angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    float half = degrees * mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float x, float y, float z) {
    return angleAxis(y, Vector3::up()) * angleAxis(x, Vector3::right()) * angleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double from the rotation matrix of R = Ry * Rx * Rz:
    //   m12 = -sin(pitch), m02 / m22 give yaw, m10 / m11 give roll, each scaled by cos(pitch).
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-12) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double m00 = 1 - 2 * (qy * qy + qz * qz);
    double m02 = 2 * (qx * qz + qw * qy);
    double m10 = 2 * (qx * qy + qw * qz);
    double m11 = 1 - 2 * (qx * qx + qz * qz);
    double m12 = 2 * (qy * qz - qw * qx);
    double m20 = 2 * (qx * qz - qw * qy);
    double m22 = 1 - 2 * (qx * qx + qy * qy);
    // A square root is not negative, so pitch stays within -90..90 before wrapping. The cutoff of
    // 5e-4 below is about 0.03 degrees from vertical.
    double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    double pitch = std::atan2(-m12, cosPitch);
    double yaw, roll;
    // Below this, float noise in the quaternion outweighs the signal in yaw and roll
    // (about sqrt of float precision): treat it as gimbal lock and fold roll into yaw.
    if (cosPitch > 5e-4) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        roll = 0;
        // With roll 0 the first matrix column is (cos(yaw), 0, -sin(yaw)), which is enough to
        // recover yaw.
        yaw = std::atan2(-m20, m00);
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {wrap360(pitch * toDeg), wrap360(yaw * toDeg), wrap360(roll * toDeg)};
}

void Quaternion::toAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = normalized();
    // q and -q are the same rotation; a non-negative w picks the form of at most 180 degrees, so
    // 270 about up reads as 90 about down.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    Vector3 v{q.x, q.y, q.z};
    float s = v.magnitude();
    degrees = 2.f * std::atan2(s, q.w) * mathf::Rad2Deg;
    axis = s > 1e-7f ? v / s : Vector3::right();
}

Quaternion Quaternion::fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Matrix columns r, u, f: m(row, col).
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch makes s four times a component that is large enough to divide by. Identity has
    // trace 3, so s = 4 and w = 1; a half turn about up has trace -1 and takes the m11 branch with
    // s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    // up need not be unit length or perpendicular to f, as u is rebuilt from f and r. Operand
    // order matters: up x forward gives right in this frame.
    Vector3 r = Vector3::cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) return fromToRotation(Vector3::forward(), f);
    r.normalize();
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::dot(a, b);
    if (d >= 1.f - 1e-7f) return identity();
    if (d <= -1.f + 1e-6f) {
        // Half turn about any axis perpendicular to `from`.
        Vector3 axis = Vector3::cross(a, Vector3::right());
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(a, Vector3::up());
        return angleAxis(180.f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // c has length sin(angle) and 1 + d is 1 + cos(angle), which normalise to the sine and cosine
    // of the half angle. At 90 degrees both are 1, giving 0.7071.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.normalized();
}

// Expects unit quaternions; rotations within about 0.16 degrees of one another compare equal.
bool Quaternion::operator==(const Quaternion& o) const { return std::fabs(dot(*this, o)) > 1.f - 1e-6f; }

Quaternion Quaternion::inverse() const {
    float n = dot(*this, *this);
    if (n < 1e-20f) return identity();
    // Dividing by the squared length inverts non-unit quaternions too: (0, 0, 0, 2) becomes (0, 0,
    // 0, 0.5).
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(dot(*this, *this));
    if (n < 1e-10f) return identity();
    return {x / n, y / n, z / n, w / n};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation's half angle via atan2 stays accurate for tiny angles.
    Quaternion r = a.conjugate() * b;
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.f * std::atan2(s, std::fabs(r.w)) * mathf::Rad2Deg;
}

Quaternion Quaternion::lerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Flipping b when the dot product is negative keeps the blend on the shorter arc.
    float sb = dot(a, b) < 0 ? -1.f : 1.f;
    float ta = 1.f - t, tb = t * sb;
    return Quaternion{a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb}
        .normalized();
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t) {
    return lerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::slerpUnclamped(const Quaternion& qa, const Quaternion& qb, float t) {
    Quaternion a = qa.normalized(), b = qb.normalized();
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal: the linear blend is indistinguishable and avoids dividing by sin(~0).
    if (d > 0.9995f) return lerpUnclamped(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    // For rotations 90 degrees apart theta is 45 degrees, so t = 0.5 makes both weights 0.3827 /
    // 0.7071 = 0.5412.
    float wa = std::sin((1.f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    return slerpUnclamped(a, b, mathf::clamp01(t));
}

Quaternion Quaternion::rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float a = angle(from, to);
    // Must come before the division by a. With 90 degrees to go and a delta of 30, t is 1/3.
    if (a == 0.f) return to;
    float t = maxDegreesDelta / a;
    if (t >= 1.f) return to;
    return slerpUnclamped(from, to, t);
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
