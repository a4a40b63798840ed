/*
 * Builds, combines, inverts and takes apart 4x4 transforms for column vectors. The builders fill a
 * matrix by element index or by (row, col), and products chain them with the rightmost factor
 * acting first, so projection * view * model carries a model point to clip space. The multiply
 * functions apply the result to points or directions, while rotation() and lossyScale() read a
 * placement back from its first three columns. determinant() and inverse() share one set of 2x2
 * minors.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.f;
    return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 v) {
    Matrix4x4 r = identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::rotate(Quaternion q) { return trs(Vector3::zero(), q, Vector3::one()); }

Matrix4x4 Matrix4x4::scale(Vector3 v) {
    Matrix4x4 r;
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    r.m[15] = 1.f;
    return r;
}

Matrix4x4 Matrix4x4::trs(Vector3 pos, Quaternion q, Vector3 s) {
    // The formulas below hold only for a unit quaternion; any other length would leak into the
    // axes as extra scale and skew.
    q = q.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // A 90 degree turn about y has q.y = q.w = 0.7071, so yy and wy are 0.5: m[0] becomes 0, m[2]
    // becomes -s.x and m[8] becomes s.z, which sends +z to +x.
    Matrix4x4 r;
    // Columns are the rotated, scaled basis axes.
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    r.m[15] = 1.f;
    return r;
}

Matrix4x4 Matrix4x4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // A field of view of 90 degrees gives tan(45) = 1, so f = 1.
    float f = 1.f / std::tan(fovYDegrees * mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear = 1 and zFar = 3 these two terms are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3
    // gives 3 / 3 = 1 after the divide by w. The two planes must differ.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.f;  // clip w = view z: the camera looks along +z
    return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps w at 1. Opposite bounds must differ; left = 0 and right = 4
    // give scale 0.5 and offset -1, mapping 0 to -1 and 4 to 1.
    Matrix4x4 r = identity();
    r(0, 0) = 2.f / (right - left);
    r(1, 1) = 2.f / (top - bottom);
    r(2, 2) = 2.f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::lookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Vector3 dir = target - eye;
    Quaternion q = dir.sqrMagnitude() < 1e-12f ? Quaternion::identity() : Quaternion::lookRotation(dir, up);
    Vector3 r = q * Vector3::right(), u = q * Vector3::up(), f = q * Vector3::forward();
    // Inverse of the camera's placement: transposed rotation, then undo the position.
    Matrix4x4 v = identity();
    // An eye at (0, 0, -5) looking at the origin gives row 2 = (0, 0, 1, 5), so the origin lands
    // at view z = 5.
    v.setRow(0, {r, -Vector3::dot(r, eye)});
    v.setRow(1, {u, -Vector3::dot(u, eye)});
    v.setRow(2, {f, -Vector3::dot(f, eye)});
    return v;
}

void Matrix4x4::setColumn(int col, Vector4 v) {
    m[col * 4] = v.x;
    m[col * 4 + 1] = v.y;
    m[col * 4 + 2] = v.z;
    m[col * 4 + 3] = v.w;
}

void Matrix4x4::setRow(int row, Vector4 v) {
    m[row] = v.x;
    m[4 + row] = v.y;
    m[8 + row] = v.z;
    m[12 + row] = v.w;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    // Collected in a separate matrix, since writing into an operand would corrupt entries that
    // later sums still read.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Exact comparison with no tolerance: a matrix holding a NaN is unequal even to itself, and
// isIdentity() fails on the slightest rounding.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

namespace {

// 2x2 minors of the top two and bottom two rows (Laplace expansion), in double so
// near-singular transforms still invert cleanly.
struct Minors {
    // Index 0 to 5 stands for the column pair 01, 02, 03, 12, 13, 23 in both arrays, so s[i] and
    // c[5 - i] use complementary columns.
    double s[6], c[6], det;
};

Minors minors(const Matrix4x4& a) {
    auto e = [&](int r, int c) { return double(a(r, c)); };
    Minors n;
    n.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    n.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    // For scale (2, 3, 4) only s[0] = 6 and c[5] = 4 contribute, giving 24.
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
            n.s[5] * n.c[0];
    return n;
}

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(minors(*this).det); }

Matrix4x4 Matrix4x4::inverse() const {
    Minors n = minors(*this);
    // Tests for exact zero rather than a small threshold because tiny determinants can be valid: a
    // uniform scale of 0.001 has 1e-9.
    if (n.det == 0.0 || !std::isfinite(n.det)) return zero();
    const double* s = n.s;
    const double* c = n.c;
    auto e = [&](int r, int col) { return double((*this)(r, col)); };
    // The adjugate: signed 3x3 cofactors, already transposed, expanded from the 2x2 minors. The
    // first two columns use c, the last two use s.
    double inv[4][4] = {
        {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3], -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
         e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3], -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
        {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1], e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
         -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1], e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
        {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0], -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
         e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0], -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
        {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0], e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
         -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0], e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(inv[row][col] / n.det);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(col, row) = (*this)(row, col);
    return r;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4{p, 1.f};
    if (v.w == 0.f) return v.xyz();
    return v.xyz() / v.w;
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 r = getColumn(0).xyz().normalized();
    Vector3 u = getColumn(1).xyz().normalized();
    Vector3 f = getColumn(2).xyz().normalized();
    if (r == Vector3::zero() || u == Vector3::zero() || f == Vector3::zero()) return Quaternion::identity();
    // A mirrored basis has no rotation; read it as the rotation with x flipped back.
    if (Vector3::dot(Vector3::cross(r, u), f) < 0.f) r = -r;
    return Quaternion::fromBasis(r, u, f);
}

// Lengths lose the sign, so scale(-2, 1, 1) reads back as (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {getColumn(0).xyz().magnitude(), getColumn(1).xyz().magnitude(), getColumn(2).xyz().magnitude()};
}

// Prints row by row despite the column-major storage, with rows separated by semicolons, so a
// translation shows at the end of the first three rows.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
    os << '[';
    for (int row = 0; row < 4; ++row) {
        os << (row ? "; " : "");
        for (int col = 0; col < 4; ++col) os << (col ? " " : "") << mat(row, col);
    }
    return os << ']';
}

}  // namespace engine
