/*
 * Checks the quaternion class against hand-worked rotations in a left-handed frame where x is
 * right, y is up and z is forward. Fixed cases pin down signs and the order of the Euler turns,
 * while seeded random rotations test that reading angles back and composing rotations hold more
 * widely. Rotations are mostly judged by what they do to a vector or by the angle between them,
 * because q and -q stand for the same turn and comparing components would fail half of the time.
 * Degenerate input such as zero axes, zero directions and zero quaternions is expected to give the
 * identity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

TEST(Quaternion, PositiveRotationsInTheLeftHandedFrame) {
    // These three turns fix the sign convention that the later tests build on: yaw takes forward
    // to right, pitch takes forward to down and roll takes up to left.
    EXPECT_VEC_NEAR(Quaternion::angleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right(), kTol);
    // Positive pitch looks down.
    EXPECT_VEC_NEAR(Quaternion::angleAxis(90, Vector3::right()) * Vector3::forward(), Vector3::down(), kTol);
    EXPECT_VEC_NEAR(Quaternion::angleAxis(90, Vector3::forward()) * Vector3::up(), Vector3::left(), kTol);
}

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    EXPECT_VEC_NEAR(Quaternion::euler(0, 90, 0) * Vector3::forward(), Vector3::right(), kTol);
    EXPECT_VEC_NEAR(Quaternion::euler(90, 0, 0) * Vector3::forward(), Vector3::down(), kTol);
    EXPECT_VEC_NEAR(Quaternion::euler(0, 0, 90) * Vector3::up(), Vector3::left(), kTol);
    // Pitch before yaw: forward pitches down, and yaw leaves down alone.
    EXPECT_VEC_NEAR(Quaternion::euler(90, 90, 0) * Vector3::forward(), Vector3::down(), kTol);
    // Roll before pitch: up rolls to left, and pitch leaves left alone.
    EXPECT_VEC_NEAR(Quaternion::euler(90, 0, 90) * Vector3::up(), Vector3::left(), kTol);
    // The vector overload must read x, y and z as pitch, yaw and roll, just as the three-float one
    // does.
    EXPECT_ROT_NEAR(Quaternion::euler(Vector3{10, 20, 30}), Quaternion::euler(10, 20, 30), 1e-4f);
}

// One row of the round-trip table. The tolerance is per row because the readings lose precision as
// pitch nears 90 degrees, where yaw and roll become hard to tell apart.
struct EulerCase {
    Vector3 in;
    Vector3 read;  // the angles eulerAngles() should give back
    float tol;
};

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Readings are wrapped into 0 up to but not including 360, so -30 comes back as 330 and 735 as
    // 15. In the last row a pitch of 89.99 already counts as gimbal lock: yaw 10 minus roll 20
    // gives -10, read as 350, with roll 0. At 89 yaw and roll are still read separately.
    const std::vector<EulerCase> cases = {
        {{0, 0, 0}, {0, 0, 0}, 1e-4f},
        {{30, 45, 60}, {30, 45, 60}, 1e-3f},
        {{10, 200, 350}, {10, 200, 350}, 1e-3f},
        {{-30, -45, -60}, {330, 315, 300}, 1e-3f},
        {{0, 720 + 15, 0}, {0, 15, 0}, 1e-3f},
        {{89, 10, 20}, {89, 10, 20}, 2e-2f},
        {{-89, 10, 20}, {271, 10, 20}, 2e-2f},
        // Past straight down: the same rotation reads with pitch back in -90..90.
        {{120, 0, 0}, {60, 180, 180}, 1e-3f},
        // Gimbal lock: roll folds into yaw (yaw - roll looking down, yaw + roll looking up).
        {{90, 30, 20}, {90, 10, 0}, 2e-2f},
        {{-90, 30, 20}, {270, 50, 0}, 2e-2f},
        {{89.99f, 10, 20}, {89.99f, 350, 0}, 5e-2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.in);
        Quaternion q = Quaternion::euler(c.in);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.f);
            EXPECT_LT(e[i], 360.f);
            EXPECT_ANGLE_NEAR(e[i], c.read[i], c.tol);
        }
        // The angles may differ from the input, as 120, 0, 0 does when it reads 60, 180, 180, but
        // they must rebuild the same rotation.
        EXPECT_ROT_NEAR(Quaternion::euler(e), q, 0.05f);
    }
}

TEST(Quaternion, EulerAnglesOfManyRandomRotationsRebuildThem) {
    // The fixed seed gives the same 500 rotations on each run, so a failure can be repeated.
    Random rng(7);
    for (int i = 0; i < 500; ++i) {
        Quaternion q = rng.rotation();
        Vector3 e = q.eulerAngles();
        // ASSERT ends the test at the first bad rotation instead of printing up to 500 failures.
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(e[k] >= 0.f && e[k] < 360.f) << e;
        ASSERT_PRED_FORMAT3(test::rotNear, Quaternion::euler(e), q, 0.05f);
    }
}

TEST(Quaternion, CompositionAppliesTheRightOperandFirst) {
    Random rng(3);
    for (int i = 0; i < 50; ++i) {
        Quaternion a = rng.rotation(), b = rng.rotation();
        // The points lie within 5 units of the origin, so rounding errors grow with their length
        // and the tolerance is wider than kTol.
        Vector3 v = rng.insideUnitSphere() * 5.f;
        EXPECT_VEC_NEAR((a * b) * v, a * (b * v), 1e-4f);
    }
    // Yaw after pitch, spelled out.
    Quaternion yaw = Quaternion::angleAxis(90, Vector3::up()), pitch = Quaternion::angleAxis(90, Vector3::right());
    // Pitch takes up to forward and yaw then takes forward to right. With the operands swapped,
    // yaw would leave up alone and pitch would end at forward, so this case tells the two orders
    // apart.
    EXPECT_VEC_NEAR((yaw * pitch) * Vector3::up(), Vector3::right(), kTol);
}

TEST(Quaternion, InverseUndoesAndEqualityIgnoresSign) {
    Quaternion q = Quaternion::euler(12, 34, 56);
    EXPECT_EQ(q * q.inverse(), Quaternion::identity());
    EXPECT_VEC_NEAR(q.inverse() * (q * Vector3{1, 2, 3}), Vector3(1, 2, 3), 1e-5f);
    // Negating all four components gives the same rotation, and equality has to accept it.
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    // One degree of roll is a half angle of 0.5 degrees, a dot product of about 0.99996. Any slack
    // in the equality has to be tighter than that.
    EXPECT_NE(q, Quaternion::euler(12, 34, 57));
    // A zero quaternion has no length to divide by, so both calls fall back to the identity
    // instead of producing NaN.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).inverse(), Quaternion::identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
}

TEST(Quaternion, LookRotationPointsForwardWithUpInPlane) {
    // The list mixes unit and longer vectors. Up and down are the hard cases, since forward is
    // then parallel to world up and their cross product gives no sideways axis.
    const std::vector<Vector3> dirs = {Vector3::forward(), Vector3::right(), Vector3::back(), {1, 2, 3},
                                       {-4, -1, 0.5f}, Vector3::up(), Vector3::down()};
    for (Vector3 d : dirs) {
        SCOPED_TRACE(::testing::Message() << "forward " << d);
        Quaternion q = Quaternion::lookRotation(d);
        EXPECT_VEC_NEAR(q * Vector3::forward(), d.normalized(), 1e-5f);
        Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::dot(up, d.normalized()), 0.f, 1e-5f);
        // Unless looking straight up or down, the camera's up leans towards world up.
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_GT(up.y, 0.f);
        }
    }
    // A zero vector names no direction, so the result is no rotation at all.
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
    // Right is already perpendicular to forward, so the requested up can be met exactly and the
    // view ends up rolled on its side.
    Quaternion rolled = Quaternion::lookRotation(Vector3::forward(), Vector3::right());
    EXPECT_VEC_NEAR(rolled * Vector3::up(), Vector3::right(), 1e-5f);
}

TEST(Quaternion, FromToRotationIncludingOppositeDirections) {
    // Three pairs point in opposite directions. Their cross product is zero, so the turn needs
    // some other perpendicular axis, and any such axis will do because only the end direction is
    // checked. The last pair is parallel but of different length, which must not affect the
    // result.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vector3::forward(), Vector3::right()}, {{1, 2, 3}, {-3, 0.5f, 2}},  {Vector3::up(), Vector3::down()},
        {Vector3::right(), Vector3::left()},    {{1, 1, 0}, {-2, -2, 0}},     {Vector3::forward(), {0, 0, 4}},
    };
    for (auto [from, to] : cases) {
        SCOPED_TRACE(::testing::Message() << from << " -> " << to);
        Quaternion q = Quaternion::fromToRotation(from, to);
        // The squared length has to be 1, which catches a result that was left unnormalised.
        EXPECT_NEAR(Vector3::dot(Vector3{q.x, q.y, q.z}, Vector3{q.x, q.y, q.z}) + q.w * q.w, 1.f, 1e-5f);
        EXPECT_VEC_NEAR(q * from.normalized(), to.normalized(), 1e-5f);
    }
    EXPECT_EQ(Quaternion::fromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, AngleAxisRoundTrip) {
    float deg;
    Vector3 axis;
    // The axis has length 3, so it must be scaled to unit length for the angle to come back as 70.
    Quaternion::angleAxis(70, Vector3{1, 2, 2}).toAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 70.f, 1e-4f);
    EXPECT_VEC_NEAR(axis, Vector3(1, 2, 2).normalized(), 1e-5f);
    // A turn past half way reads as the shorter turn the other way.
    Quaternion::angleAxis(300, Vector3::up()).toAngleAxis(deg, axis);
    EXPECT_NEAR(deg, 60.f, 1e-3f);
    EXPECT_VEC_NEAR(axis, Vector3::down(), 1e-5f);
    // No turn means no particular axis, yet callers still get a unit vector they can use.
    Quaternion::identity().toAngleAxis(deg, axis);
    EXPECT_EQ(deg, 0.f);
    EXPECT_NEAR(axis.magnitude(), 1.f, 1e-6f);
    EXPECT_EQ(Quaternion::angleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(90, Vector3::up())), 90.f, 1e-4f);
    // 350 degrees one way is 10 the other, and the shorter one is reported.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(350, Vector3::up())), 10.f, 1e-3f);
    // The cosine of the half angle, 0.005 degrees, differs from 1 by about 4e-9 and rounds to 1 in
    // a float. An angle taken from acos of the dot product would read 0 and miss this tolerance.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(0.01f, Vector3::right())), 0.01f,
                1e-4f);
}

TEST(Quaternion, BlendsClampAndTakeTheShortWay) {
    Quaternion a = Quaternion::identity(), b = Quaternion::angleAxis(90, Vector3::up());
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, 0.5f), Quaternion::angleAxis(45, Vector3::up()), 1e-3f);
    // The quarter point separates the two blends: a normalised linear one would give about 21.6
    // degrees here instead of 22.5.
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, 0.25f), Quaternion::angleAxis(22.5f, Vector3::up()), 1e-3f);
    // The normalised linear blend is symmetric at the midpoint too.
    EXPECT_ROT_NEAR(Quaternion::lerp(a, b, 0.5f), Quaternion::angleAxis(45, Vector3::up()), 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::slerp(a, b, 2.f), b, 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::lerp(a, b, -1.f), a, 1e-3f);
    // Without the clamp, t = 2 carries on past b to twice its 90 degrees.
    EXPECT_ROT_NEAR(Quaternion::slerpUnclamped(a, b, 2.f), Quaternion::angleAxis(180, Vector3::up()), 1e-2f);

    // 350 degrees is 10 the other way: half way is -5, not 175.
    Quaternion c = Quaternion::angleAxis(350, Vector3::up());
    // This confirms the setup: the dot is cos(175), so a and c lie on opposite signs and the
    // blends below have to flip one of them to go the short way.
    ASSERT_LT(Quaternion::dot(a, c), 0.f);
    EXPECT_ROT_NEAR(Quaternion::slerp(a, c, 0.5f), Quaternion::angleAxis(-5, Vector3::up()), 1e-3f);
    EXPECT_ROT_NEAR(Quaternion::lerp(a, c, 0.5f), Quaternion::angleAxis(-5, Vector3::up()), 1e-3f);
    Quaternion l = Quaternion::lerp(a, b, 0.3f);
    // Before normalising, this mix would have a squared length of about 0.88.
    EXPECT_NEAR(Quaternion::dot(l, l), 1.f, 1e-5f);
}

TEST(Quaternion, RotateTowardsStepsAndNeverPasses) {
    Quaternion from = Quaternion::euler(10, 20, 30), to = Quaternion::euler(-40, 120, 5);
    const float total = Quaternion::angle(from, to);
    Quaternion q = from;
    int steps = 0;
    // Components are compared one by one because operator== accepts a nearby or negated rotation.
    // The loop therefore ends only when the last step returns the target itself, and the cap stops
    // it if that never happens.
    while (!(q.x == to.x && q.y == to.y && q.z == to.z && q.w == to.w) && steps < 1000) {
        Quaternion next = Quaternion::rotateTowards(q, to, 7.f);
        float moved = Quaternion::angle(q, next);
        ASSERT_LE(moved, 7.f + 1e-2f);
        // Going past the target would put the result further from the start than the whole turn.
        ASSERT_LE(Quaternion::angle(from, next), total + 1e-2f);
        ASSERT_LT(Quaternion::angle(next, to), Quaternion::angle(q, to) + 1e-4f);
        q = next;
        ++steps;
    }
    // Full steps of 7 degrees and one shorter last step: a turn of 100 degrees, say, would take 14
    // full steps and one of 2, so 15.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 7.f)));
    EXPECT_EQ(Quaternion::rotateTowards(from, to, 1000.f).w, to.w);
    EXPECT_ROT_NEAR(Quaternion::rotateTowards(from, to, 0.f), from, 1e-3f);
}

}  // namespace
}  // namespace engine
