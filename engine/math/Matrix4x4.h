#pragma once
// 4x4 float matrix, column-major (m[col * 4 + row]) so it uploads to OpenGL as is.
// Points are column vectors: (a * b) * p == a * (b * p).
#include <iosfwd>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
    // Zero unless built otherwise; identity() is the usual starting point.
    float m[16] = {};

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 trs(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 translate(Vector3 v);
    static Matrix4x4 rotate(Quaternion q);
    static Matrix4x4 scale(Vector3 v);
    // Left-handed view space looking down +z into OpenGL clip space: z = zNear maps to depth -1,
    // z = zFar to +1. Degrees.
    static Matrix4x4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // Same depth convention as perspective().
    static Matrix4x4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World -> view for a camera at `eye` looking at `target` (along +z in view space).
    // Falls back to looking along +z when eye == target, and to another up when `up` is
    // parallel to the view direction.
    static Matrix4x4 lookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Vector4 getColumn(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    Vector4 getRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    void setColumn(int col, Vector4 v);
    void setRow(int row, Vector4 v);

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }

    float determinant() const;
    // General inverse; a singular matrix gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool isIdentity() const { return *this == identity(); }

    // Full transform with the perspective divide (w == 0 leaves the point undivided).
    Vector3 multiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row.
    Vector3 multiplyPoint3x4(Vector3 p) const;
    // Direction: rotation and scale, no translation.
    Vector3 multiplyVector(Vector3 v) const;

    Vector3 getPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of a TRS matrix with positive scale.
    Quaternion rotation() const;
    // Lengths of the three basis columns.
    Vector3 lossyScale() const;
};

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
