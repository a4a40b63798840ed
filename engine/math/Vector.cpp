/*
 * Holds the longer vector operations, the stream output and the index error. Stepping and clamping
 * are written once as templates and shared by the three vector sizes. Angles, projection and slerp
 * first test for vectors too short to have a direction and give those a simple answer, so the
 * later divisions stay well defined.
 */
#include "engine/math/Vector.h"

#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

void detail::vectorIndexOutOfRange(int index, int size) {
    throw std::out_of_range("vector index " + std::to_string(index) + " out of range 0.." +
                            std::to_string(size - 1));
}

namespace {

template <class V>
V moveTowardsImpl(V current, V target, float maxDelta) {
    // From (0, 0, 0) to (10, 0, 0) with maxDelta 3, sqr is 100 and 9 is less, so diff is scaled by
    // 3 / 10. Returning target itself avoids rounding, and the zero test avoids 0 / 0. A negative
    // maxDelta never arrives and moves away.
    V diff = target - current;
    float sqr = diff.sqrMagnitude();
    if (sqr == 0.f || (maxDelta >= 0.f && sqr <= maxDelta * maxDelta)) return target;
    float dist = std::sqrt(sqr);
    return current + diff * (maxDelta / dist);
}

template <class V>
V clampMagnitudeImpl(V v, float maxLength) {
    if (maxLength <= 0.f) return V::zero();
    // Comparing squares saves the root for vectors already short enough. (3, 4) limited to 2.5 is
    // scaled by 2.5 / 5 to (1.5, 2).
    float sqr = v.sqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

}  // namespace

Vector2 Vector2::moveTowards(Vector2 c, Vector2 t, float d) { return moveTowardsImpl(c, t, d); }
Vector3 Vector3::moveTowards(Vector3 c, Vector3 t, float d) { return moveTowardsImpl(c, t, d); }
Vector4 Vector4::moveTowards(Vector4 c, Vector4 t, float d) { return moveTowardsImpl(c, t, d); }
Vector2 Vector2::clampMagnitude(Vector2 v, float m) { return clampMagnitudeImpl(v, m); }
Vector3 Vector3::clampMagnitude(Vector3 v, float m) { return clampMagnitudeImpl(v, m); }
Vector4 Vector4::clampMagnitude(Vector4 v, float m) { return clampMagnitudeImpl(v, m); }

// atan2 of (|cross|, dot) keeps small angles accurate, where acos of the dot does not.
float Vector2::angle(Vector2 from, Vector2 to) {
    return std::fabs(signedAngle(from, to));
}

float Vector2::signedAngle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() < 1e-20f || to.sqrMagnitude() < 1e-20f) return 0.f;
    float cross = from.x * to.y - from.y * to.x;
    return std::atan2(cross, dot(from, to)) * mathf::Rad2Deg;
}

float Vector3::angle(Vector3 from, Vector3 to) {
    if (from.sqrMagnitude() < 1e-20f || to.sqrMagnitude() < 1e-20f) return 0.f;
    return std::atan2(cross(from, to).magnitude(), dot(from, to)) * mathf::Rad2Deg;
}

float Vector3::signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = angle(from, to);
    // The size is the full angle between the vectors, not the angle seen along axis; axis only
    // picks the sign, and a tie counts as positive.
    return dot(axis, cross(from, to)) < 0.f ? -a : a;
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.sqrMagnitude();
    if (sqr < 1e-12f) return zero();
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives
    // 2 * 6 / 4 = 3 along x.
    return onNormal * (dot(v, onNormal) / sqr);
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }

Vector3 Vector3::slerp(Vector3 a, Vector3 b, float t) {
    if (t <= 0.f) return a;
    if (t >= 1.f) return b;  // exactly, not a rounding away from it
    return slerpUnclamped(a, b, t);
}

Vector3 Vector3::slerpUnclamped(Vector3 a, Vector3 b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return lerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float theta = std::atan2(cross(na, nb).magnitude(), dot(na, nb));
    float length = la + (lb - la) * t;
    // Nearly parallel vectors have almost no cross product to serve as an axis, so a renormalised
    // lerp stands in.
    if (theta < 1e-4f) return lerpUnclamped(na, nb, t).normalized() * length;
    Vector3 axis;
    if (theta > mathf::PI - 1e-4f) {
        // Opposite directions: any perpendicular works; prefer one in the horizontal plane.
        axis = cross(na, std::fabs(na.y) < 0.99f ? up() : right()).normalized();
    } else {
        axis = cross(na, nb).normalized();
    }
    // Rodrigues rotation of na about axis by theta * t (axis is perpendicular to na).
    float phi = theta * t;
    // From right to up at t = 0.5 the axis is forward and phi 45 degrees, giving about (0.707,
    // 0.707, 0).
    Vector3 dir = na * std::cos(phi) + cross(axis, na) * std::sin(phi);
    return dir * length;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
