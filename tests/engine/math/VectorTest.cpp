/*
 * Tests the vector types: handedness of the cross product and signed angles, normalising,
 * stepping, blending, projection and indexing. Exact equality is used where the inputs are chosen
 * so that floats give exact results, and a tolerance where roots or trigonometry come in. Zero
 * vectors run through several tests, since they have no direction and must not cause a division by
 * zero.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Vector.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

TEST(Vector3, CrossIsLeftHanded) {
    // Right, up and forward form a cycle: crossing two neighbours in order gives the next, and
    // swapping them flips the sign, as the last line shows.
    EXPECT_EQ(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::right()), Vector3::back());
}

TEST(Vector3, SignedAngleFollowsTheRotationSense) {
    // A positive turn about up takes forward to right, so that angle is +90.
    EXPECT_FLOAT_EQ(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.f);
    EXPECT_FLOAT_EQ(Vector3::signedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.f);
    // The axis decides the sign. About right, forward to down is the positive pitch direction,
    // matching the quaternions.
    EXPECT_FLOAT_EQ(Vector3::signedAngle(Vector3::forward(), Vector3::down(), Vector3::right()), 90.f);
}

TEST(Vector3, AngleIsAccurateForTinyAndFullTurns) {
    EXPECT_FLOAT_EQ(Vector3::angle(Vector3::forward(), Vector3::back()), 180.f);
    // The second vector has length sqrt(2), so the angle must not assume unit input.
    EXPECT_FLOAT_EQ(Vector3::angle(Vector3::forward(), Vector3{1, 0, 1}), 45.f);
    // acos(dot) would read this as 0.
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {1, 1e-4f, 0}), 1e-4f * mathf::Rad2Deg, 1e-7f);
    // A zero vector has no direction, and the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::up()), 0.f);
    // Scale does not matter.
    EXPECT_FLOAT_EQ(Vector3::angle({0, 0, 5}, {0, 3, 0}), 90.f);
}

TEST(Vector3, NormalizedKeepsTinyVectorsZero) {
    // A length of 1e-6 counts as zero, because dividing by it would blow rounding noise up into a
    // full unit direction.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_VEC_NEAR(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f), 1e-6f);
    // The in-place form has to agree with normalized().
    Vector3 v{0, -2, 0};
    v.normalize();
    EXPECT_EQ(v, Vector3::down());
    EXPECT_EQ(Vector2(0, 1e-6f).normalized(), Vector2::zero());
}

TEST(Vector3, MoveTowardsLandsExactlyAndNeverPasses) {
    const Vector3 target{1.3f, -2.7f, 0.9f};
    Vector3 p{-4, 5, 2};
    float before = Vector3::distance(p, target);
    int steps = 0;
    // The comparison is exact, so the last step must return the target itself; a result that only
    // came close could keep the loop going to the cap.
    while (p != target && steps < 1000) {
        p = Vector3::moveTowards(p, target, 0.37f);
        float after = Vector3::distance(p, target);
        ASSERT_LE(after, before);
        before = after;
        ++steps;
    }
    EXPECT_EQ(p, target);
    // The distance is about 9.41, and 9.41 / 0.37 = 25.4 rounds up to 26 steps. One step either
    // way is allowed because rounding builds up along the walk.
    EXPECT_NEAR(steps, std::ceil(Vector3::distance({-4, 5, 2}, target) / 0.37f), 1);
    // Starting on the target leaves a distance of zero, which must not be divided by.
    EXPECT_EQ(Vector3::moveTowards(target, target, 1.f), target);
    EXPECT_EQ(Vector2::moveTowards({0, 0}, {3, 4}, 10.f), Vector2(3, 4));
    // The distance is 5, so a step of 2.5 covers exactly half of each component.
    EXPECT_EQ(Vector2::moveTowards({0, 0}, {3, 4}, 2.5f), Vector2(1.5f, 2.f));
}

TEST(Vector3, LerpClampsAndUnclampedExtrapolates) {
    Vector3 a{0, 0, 0}, b{2, 4, -6};
    EXPECT_EQ(Vector3::lerp(a, b, 0.5f), Vector3(1, 2, -3));
    EXPECT_EQ(Vector3::lerp(a, b, -1.f), a);
    EXPECT_EQ(Vector3::lerp(a, b, 3.f), b);
    // t = 2 goes on past b by the same distance again, where lerp above stops at b.
    EXPECT_EQ(Vector3::lerpUnclamped(a, b, 2.f), Vector3(4, 8, -12));
}

TEST(Vector3, ProjectionsAndReflection) {
    Vector3 v{3, 4, 5};
    // The axis has length 2 on purpose. The scale is dot(v, n) / dot(n, n) = 8 / 4 = 2, and 2 *
    // (0, 2, 0) gives (0, 4, 0); leaving out the division would give a wrong length.
    EXPECT_EQ(Vector3::project(v, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::projectOnPlane(v, {0, 2, 0}), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
    // The dot with up is -1, so v - 2 * (-1) * up turns y from -1 to 1 and leaves x alone.
    EXPECT_EQ(Vector3::reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
    EXPECT_VEC_NEAR(Vector3::clampMagnitude({0, 0, 10}, 2.f), Vector3(0, 0, 2), 1e-6f);
    // Vectors already within the limit come back unchanged, not stretched to it.
    EXPECT_EQ(Vector3::clampMagnitude({0, 1, 0}, 2.f), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
}

TEST(Vector3, SlerpBlendsDirectionAndLength) {
    // Lengths 1 and 3 blend to 2 while the direction turns half of the 90 degrees. A plain lerp
    // would give (1.5, 0, 0.5), of length about 1.58.
    Vector3 half = Vector3::slerp(Vector3::forward(), Vector3::right() * 3.f, 0.5f);
    EXPECT_NEAR(half.magnitude(), 2.f, 1e-5f);
    EXPECT_NEAR(Vector3::angle(half, Vector3::forward()), 45.f, 1e-3f);
    EXPECT_NEAR(Vector3::angle(half, Vector3::right()), 45.f, 1e-3f);
    // Opposite directions still turn through a perpendicular instead of collapsing to zero.
    Vector3 mid = Vector3::slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(mid.magnitude(), 1.f, 1e-5f);
    EXPECT_NEAR(Vector3::dot(mid, Vector3::forward()), 0.f, 1e-5f);
    // Here t is clamped to 1, and the end point must come back exactly.
    EXPECT_EQ(Vector3::slerp(Vector3::up(), Vector3::right(), 2.f), Vector3::right());
}

TEST(Vector, IndexingAndConversions) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0], 1.f);
    EXPECT_EQ(v[2], 3.f);
    v[1] = 7;
    EXPECT_EQ(v.y, 7.f);
    // Bad indices throw, negative ones included, so they never reach neighbouring memory.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    Vector4 w{1, 2, 3, 4};
    EXPECT_EQ(w[3], 4.f);
    EXPECT_THROW(w[4], std::out_of_range);
    EXPECT_THROW(Vector2()[2], std::out_of_range);

    // Widening from two components fills z with 0.
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(1, 2, 3).xy(), Vector2(1, 2));
    EXPECT_EQ(2.f * Vector3(1, 2, 3), Vector3(2, 4, 6));
    // Dividing by a vector works component by component: 2 / 2 and 6 / 3.
    EXPECT_EQ(Vector2(2, 6) / Vector2(2, 3), Vector2(1, 2));
    EXPECT_NE(Vector3(0, 0, 1e-7f), Vector3::zero());  // equality is exact
}

TEST(Vector2, AnglesAreCounterClockwisePositive) {
    // In the plane there is no axis argument, so the sign is fixed: right to up is positive.
    // perpendicular() turns the same way.
    EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::right(), Vector2::up()), 90.f);
    EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::up(), Vector2::right()), -90.f);
    EXPECT_FLOAT_EQ(Vector2::angle(Vector2::up(), Vector2::right()), 90.f);
    EXPECT_EQ(Vector2::right().perpendicular(), Vector2::up());
}

}  // namespace
}  // namespace engine
