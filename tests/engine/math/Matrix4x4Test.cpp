/*
 * Pins down the matrix conventions the rest of the engine can rely on: column-major storage,
 * column vectors with products applied right to left, a view space looking along +z, and clip
 * depth from -1 to 1. Matrices are built through the factory functions and judged mostly by where
 * they send known points. Inverses are checked by multiplying back and passing the product to
 * nearIdentity.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

::testing::AssertionResult nearIdentity(const Matrix4x4& m, float tol) {
    Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m.m[i] - id.m[i]) > tol) return ::testing::AssertionFailure() << m << " is not identity";
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, ColumnMajorLayoutForUpload) {
    Matrix4x4 t = Matrix4x4::translate({1, 2, 3});
    // The translation fills the fourth column, which starts at m[12]. Element (row, column) is
    // m[column * 4 + row], so (0, 3) is m[12].
    EXPECT_EQ(t.m[12], 1.f);
    EXPECT_EQ(t.m[13], 2.f);
    EXPECT_EQ(t.m[14], 3.f);
    EXPECT_EQ(t(0, 3), 1.f);
    EXPECT_EQ(t.getPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(t.transpose()(3, 0), 1.f);
    EXPECT_EQ(t.getColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.getRow(0), Vector4(1, 0, 0, 1));
    // A default matrix is not the identity: its first element is 0.
    EXPECT_EQ(Matrix4x4().m[0], 0.f);
}

TEST(Matrix4x4, TrsMatchesScaleThenRotateThenMove) {
    // The fixed seed gives the same 30 cases on each run, so a failure can be repeated.
    Random rng(11);
    for (int i = 0; i < 30; ++i) {
        Vector3 pos = rng.insideUnitSphere() * 10.f;
        Quaternion rot = rng.rotation();
        // Scales stay between 0.2 and 3: a zero would make the matrix singular, and a negative one
        // would make the split into rotation and scale ambiguous.
        Vector3 scale{rng.range(0.2f, 3.f), rng.range(0.2f, 3.f), rng.range(0.2f, 3.f)};
        Vector3 p = rng.insideUnitSphere() * 4.f;
        Matrix4x4 m = Matrix4x4::trs(pos, rot, scale);
        Vector3 expected = pos + rot * Vector3::scale(scale, p);
        EXPECT_VEC_NEAR(m.multiplyPoint(p), expected, 1e-4f);
        EXPECT_VEC_NEAR(m.multiplyPoint3x4(p), expected, 1e-4f);
        // Directions are rotated and scaled but not moved, so pos is missing from the expected
        // value.
        EXPECT_VEC_NEAR(m.multiplyVector(p), rot * Vector3::scale(scale, p), 1e-4f);
        EXPECT_VEC_NEAR((Matrix4x4::translate(pos) * Matrix4x4::rotate(rot) * Matrix4x4::scale(scale)).multiplyPoint(p),
                        expected, 1e-4f);

        EXPECT_TRUE(nearIdentity(m * m.inverse(), 1e-4f));
        EXPECT_TRUE(nearIdentity(m.inverse() * m, 1e-4f));
        EXPECT_VEC_NEAR(m.getPosition(), pos, 1e-5f);
        EXPECT_ROT_NEAR(m.rotation(), rot, 0.01f);
        EXPECT_VEC_NEAR(m.lossyScale(), scale, 1e-4f);
    }
}

TEST(Matrix4x4, GeneralInverseAndSingularMatrices) {
    Matrix4x4 proj = Matrix4x4::perspective(60, 1.5f, 0.1f, 100.f);
    // A projection has a bottom row other than 0, 0, 0, 1, so this needs the general inverse and
    // not one limited to affine matrices.
    EXPECT_TRUE(nearIdentity(proj * proj.inverse(), 1e-4f));
    // Unproject: clip-space depth -1 comes back to the near plane.
    EXPECT_NEAR(proj.inverse().multiplyPoint({0, 0, -1}).z, 0.1f, 1e-5f);

    Matrix4x4 flat = Matrix4x4::scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.f);
    // A flattened axis can't be undone; the inverse of a singular matrix is the zero matrix, which
    // callers can test for.
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
    EXPECT_FLOAT_EQ(Matrix4x4::scale({2, 3, 4}).determinant(), 24.f);
}

TEST(Matrix4x4, ProductComposesRightToLeft) {
    // Rotation and translation don't commute, so swapping a and b would give a different point and
    // the check would notice.
    Matrix4x4 a = Matrix4x4::trs({1, 0, 0}, Quaternion::euler(0, 90, 0), Vector3::one());
    Matrix4x4 b = Matrix4x4::trs({0, 0, 5}, Quaternion::euler(30, 0, 0), {2, 2, 2});
    Vector3 p{0.5f, -1, 2};
    EXPECT_VEC_NEAR((a * b).multiplyPoint(p), a.multiplyPoint(b.multiplyPoint(p)), 1e-5f);
    // The 90 degree turn about y sends forward to +x, and the move by 1 then takes (1, 0, 0) to
    // (2, 0, 0).
    EXPECT_VEC_NEAR(a.multiplyPoint(Vector3::forward()), Vector3(2, 0, 0), 1e-5f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipDepth) {
    const float n = 0.3f, f = 50.f, fov = 60.f, aspect = 16.f / 9.f;
    Matrix4x4 p = Matrix4x4::perspective(fov, aspect, n, f);
    // multiplyPoint divides by w, so these are depths after the perspective divide.
    EXPECT_NEAR(p.multiplyPoint({0, 0, n}).z, -1.f, 1e-5f);
    EXPECT_NEAR(p.multiplyPoint({0, 0, f}).z, 1.f, 1e-4f);
    EXPECT_GT(p.multiplyPoint({0, 0, 10}).z, p.multiplyPoint({0, 0, 5}).z);
    // Camera looks along +z: w is the view depth and right/up stay right/up on screen.
    Vector4 clip = p * Vector4{0, 0, 7, 1};
    EXPECT_FLOAT_EQ(clip.w, 7.f);
    // Half the visible height at depth 10: 10 * tan(30 degrees) is about 5.77, and a point there
    // must land on the top edge. The width follows by multiplying with the aspect ratio.
    float halfHeight = 10.f * std::tan(fov * 0.5f * mathf::Deg2Rad);
    EXPECT_NEAR(p.multiplyPoint({0, halfHeight, 10}).y, 1.f, 1e-5f);
    EXPECT_NEAR(p.multiplyPoint({halfHeight * aspect, 0, 10}).x, 1.f, 1e-5f);
    EXPECT_NEAR(p.multiplyPoint({-halfHeight * aspect, -halfHeight, 10}).x, -1.f, 1e-5f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheClipCube) {
    Matrix4x4 o = Matrix4x4::ortho(-4, 4, -2, 2, 0.5f, 20);
    EXPECT_VEC_NEAR(o.multiplyPoint({-4, -2, 0.5f}), Vector3(-1, -1, -1), 1e-5f);
    EXPECT_VEC_NEAR(o.multiplyPoint({4, 2, 20}), Vector3(1, 1, 1), 1e-5f);
    // Depth is linear here, unlike in perspective: the middle of 0.5 and 20 is 10.25 and maps to
    // 0.
    EXPECT_VEC_NEAR(o.multiplyPoint({0, 0, 10.25f}), Vector3(0, 0, 0), 1e-5f);
}

TEST(Matrix4x4, LookAtIsWorldToView) {
    Vector3 eye{3, 2, -5}, target{3, 2, 5};
    Matrix4x4 v = Matrix4x4::lookAt(eye, target, Vector3::up());
    EXPECT_VEC_NEAR(v.multiplyPoint(eye), Vector3::zero(), 1e-5f);
    // The target is 10 units ahead of the eye and ends up at z = +10, so view space looks along
    // +z.
    EXPECT_VEC_NEAR(v.multiplyPoint(target), Vector3(0, 0, 10), 1e-5f);
    EXPECT_VEC_NEAR(v.multiplyPoint({4, 2, -5}), Vector3(1, 0, 0), 1e-5f);

    // Looking along +x from the origin: world forward is now on the camera's left.
    Matrix4x4 side = Matrix4x4::lookAt(Vector3::zero(), {10, 0, 0});
    EXPECT_VEC_NEAR(side.multiplyPoint({0, 0, 1}), Vector3(-1, 0, 0), 1e-5f);
    EXPECT_VEC_NEAR(side.multiplyPoint({0, 1, 0}), Vector3(0, 1, 0), 1e-5f);

    // It is the inverse of the camera's placement.
    Vector3 e2{1, 5, 2}, t2{-3, 0, 7};
    // Places the camera with the same eye and viewing direction, so the view matrix times this one
    // must cancel out.
    Matrix4x4 cam = Matrix4x4::trs(e2, Quaternion::lookRotation(t2 - e2), Vector3::one());
    EXPECT_TRUE(nearIdentity(Matrix4x4::lookAt(e2, t2) * cam, 1e-5f));

    // Degenerate input stays finite.
    Matrix4x4 down = Matrix4x4::lookAt(Vector3::zero(), {0, -3, 0}, Vector3::up());
    // The view direction is parallel to up, so their cross product gives no right axis; the point
    // must still land 3 units ahead.
    EXPECT_VEC_NEAR(down.multiplyPoint({0, -3, 0}), Vector3(0, 0, 3), 1e-5f);
    Matrix4x4 same = Matrix4x4::lookAt(eye, eye);
    // With eye and target equal there is no direction to look in, and the view falls back to
    // facing world forward.
    EXPECT_VEC_NEAR(same.multiplyPoint(eye + Vector3::forward()), Vector3::forward(), 1e-5f);
}

}  // namespace
}  // namespace engine
