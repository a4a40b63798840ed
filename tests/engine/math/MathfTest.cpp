/*
 * Checks the scalar helpers (wrapping, angles, blends, rounding) and the smoothDamp family against
 * hand-computed values and general rules. Tables cover the edge cases of the plain functions. The
 * smoothDamp tests call it in loops and pass the same velocity variable back in each time, because
 * that variable carries the motion from one frame to the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using namespace mathf;

TEST(Mathf, RepeatStaysInsideTheRange) {
    struct Case { float t, length, expected; };
    // Negative input wraps upwards, so -10 in a range of 360 gives 350. A length of zero or less
    // gives 0.
    const std::vector<Case> cases = {
        {0, 360, 0},     {370, 360, 10},  {-10, 360, 350}, {720, 360, 0},   {-720, 360, 0},
        {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {3, 3, 0},      {7, 0, 0},       {7, -2, 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(repeat(c.t, c.length), c.expected) << c.t << " mod " << c.length;
    // A hair below zero would round to `length` itself.
    float r = repeat(-1e-6f, 360.f);
    // Floats just below 360 are about 3e-5 apart, so 360 - 1e-6 can't be represented. The range is
    // half open: 0 is allowed, 360 is not.
    EXPECT_GE(r, 0.f);
    EXPECT_LT(r, 360.f);
}

TEST(Mathf, DeltaAngleIsTheShortSignedTurn) {
    struct Case { float from, to, expected; };
    // A half turn is reported as +180 whichever way it is asked for, and 181 becomes -179, so
    // results lie in (-180, 180].
    const std::vector<Case> cases = {
        {0, 90, 90},    {90, 0, -90},   {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
        {180, 0, 180},  {0, -180, 180}, {0, 540, 180},  {-720, 30, 30}, {45, 45, 0},    {0, 181, -179},
    };
    for (const auto& c : cases) {
        float d = deltaAngle(c.from, c.to);
        EXPECT_FLOAT_EQ(d, c.expected) << c.from << " -> " << c.to;
        EXPECT_GT(d, -180.f);
        EXPECT_LE(d, 180.f);
    }
}

TEST(Mathf, AngleBlendsGoTheShortWay) {
    // Halfway along the +20 turn from 350 is 360, hence the repeat before comparing with 0.
    EXPECT_FLOAT_EQ(repeat(lerpAngle(350, 10, 0.5f), 360), 0.f);
    EXPECT_FLOAT_EQ(lerpAngle(10, 350, 0.25f), 5.f);
    // The turn is -20 and the blend factor stops at 1, giving 10 - 20 = -10; the result is not
    // wrapped back into 0..360.
    EXPECT_FLOAT_EQ(lerpAngle(10, 350, 5.f), -10.f);  // clamped
    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 5), 355.f);
    // A step larger than the remaining 20 degrees returns the target as given, 10 and not 370.
    EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 50), 10.f);
    EXPECT_FLOAT_EQ(moveTowardsAngle(10, 350, 5), 5.f);
}

TEST(Mathf, MoveTowardsLandsExactly) {
    float v = 0.f;
    int steps = 0;
    // Exact comparison is intended, since the last step must return the target itself. The steps
    // are 0.3, 0.6, 0.9 and 1, and the limit of 100 keeps a failure from looping forever.
    while (v != 1.f && steps < 100) {
        float next = moveTowards(v, 1.f, 0.3f);
        ASSERT_LE(next, 1.f);
        v = next;
        ++steps;
    }
    EXPECT_EQ(v, 1.f);
    EXPECT_EQ(steps, 4);
    EXPECT_FLOAT_EQ(moveTowards(5, -5, 2), 3.f);
    EXPECT_EQ(moveTowards(5, 5, 2), 5.f);
}

TEST(Mathf, PingPongAndBlends) {
    EXPECT_FLOAT_EQ(pingPong(0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(pingPong(1.5f, 1), 0.5f);
    // With length 1 the pattern repeats every 2 units, so 2.25 is at 0.25 on the way up, while 1.5
    // is on the way back down at 0.5.
    EXPECT_FLOAT_EQ(pingPong(2.25f, 1), 0.25f);
    EXPECT_FLOAT_EQ(pingPong(-0.25f, 1), 0.25f);
    EXPECT_FLOAT_EQ(lerp(2, 4, 1.5f), 4.f);
    EXPECT_FLOAT_EQ(lerpUnclamped(2, 4, 1.5f), 5.f);
    EXPECT_FLOAT_EQ(inverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(inverseLerp(2, 4, 9), 1.f);
    // An empty range has no meaningful fraction and gives 0 instead of 0/0.
    EXPECT_EQ(inverseLerp(2, 2, 2), 0.f);
    EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.5f), 5.f);
    // 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, times the range of 10.
    EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(smoothStep(0, 10, 2.f), 10.f);
    EXPECT_EQ(clamp(5, 0, 3), 3);
    EXPECT_EQ(clamp01(-2.f), 0.f);
}

TEST(Mathf, RoundingAndPowersOfTwo) {
    // Zero counts as positive, so the result is never 0 here.
    EXPECT_EQ(sign(0.f), 1.f);
    EXPECT_EQ(sign(-0.1f), -1.f);
    // Halves round away from zero in both directions: 2.5 to 3 and -2.5 to -3.
    EXPECT_EQ(roundToInt(2.5f), 3);
    EXPECT_EQ(roundToInt(-2.5f), -3);
    EXPECT_EQ(roundToInt(2.4f), 2);
    EXPECT_EQ(floorToInt(-0.5f), -1);
    EXPECT_EQ(ceilToInt(-0.5f), 0);
    EXPECT_EQ(ceilToInt(1.01f), 2);
    // Out of range saturates instead of being undefined.
    EXPECT_EQ(roundToInt(1e20f), INT_MAX);
    EXPECT_EQ(floorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(roundToInt(NAN), 0);

    // Ties go up: 3 lies midway between 2 and 4 and gives 4, 6 gives 8. INT_MAX stops at 1 << 30
    // because the next power doesn't fit an int, and values below 1 give 1.
    struct Case { int v, expected; };
    for (auto c : std::vector<Case>{{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {7, 8}, {100, 128},
                                     {1000, 1024}, {INT_MAX, 1 << 30}, {-5, 1}})
        EXPECT_EQ(closestPowerOfTwo(c.v), c.expected) << c.v;
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(approximately(0.f, 1e-7f));
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1.f, 1.001f));
    EXPECT_FALSE(approximately(0.f, 1e-4f));
}

TEST(SmoothDamp, MatchesHandComputedSteps) {
    // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48x^2 + 0.235x^3) = 0.81894...
    float v = 0.f;
    float p = smoothDamp(0.f, 10.f, v, 1.f, Infinity, 0.1f);
    // From rest the step gives 10 - 12 * decay = 0.17263 for the position and 4 * decay = 3.27579
    // for the velocity.
    EXPECT_NEAR(p, 0.1726341f, 1e-5f);
    EXPECT_NEAR(v, 3.2757886f, 1e-5f);
    // Continues from the position and the velocity left by the first call, so it also checks what
    // was written back to v.
    p = smoothDamp(p, 10.f, v, 1.f, Infinity, 0.1f);
    EXPECT_NEAR(p, 0.6105577f, 1e-5f);
    EXPECT_NEAR(v, 5.3653956f, 1e-5f);

    // Capped speed: the distance is clamped to maxSpeed * smoothTime before the spring.
    v = 0.f;
    // The distance of 10 is cut to 1 * 1 = 1, so both results are a tenth of the uncapped ones.
    p = smoothDamp(0.f, 10.f, v, 1.f, 1.f, 0.1f);
    EXPECT_NEAR(p, 0.0172634f, 1e-6f);
    EXPECT_NEAR(v, 0.3275789f, 1e-6f);
    p = smoothDamp(p, 10.f, v, 1.f, 1.f, 0.1f);
    EXPECT_NEAR(p, 0.0613538f, 1e-6f);
}

TEST(SmoothDamp, ConvergesWithoutOvershoot) {
    // The steps reach from a normal frame to 2 s, far longer than the smooth time of 0.3 s.
    for (float dt : {1.f / 60.f, 0.1f, 0.5f, 2.f}) {
        SCOPED_TRACE(dt);
        float p = -3.f, v = 0.f;
        float prev = p;
        for (int i = 0; i < 2000; ++i) {
            p = smoothDamp(p, 4.f, v, 0.3f, Infinity, dt);
            ASSERT_LE(p, 4.f);
            ASSERT_GE(p, prev);  // critically damped: no wobble on the way in
            prev = p;
        }
        EXPECT_NEAR(p, 4.f, 1e-4f);
        // Approaching from above too.
        p = 9.f;
        v = 0.f;
        for (int i = 0; i < 2000; ++i) {
            p = smoothDamp(p, 4.f, v, 0.3f, Infinity, dt);
            ASSERT_GE(p, 4.f);
        }
        EXPECT_NEAR(p, 4.f, 1e-4f);
    }
    // Rushing in fast would carry it past: it stops on the target and loses the speed.
    float v = 50.f;
    EXPECT_EQ(smoothDamp(0.f, 1.f, v, 0.3f, Infinity, 0.1f), 1.f);
    EXPECT_EQ(v, 0.f);
    Vector3 vv{0, 0, 50};
    EXPECT_EQ(smoothDamp(Vector3::zero(), Vector3::forward(), vv, 0.3f, Infinity, 0.1f), Vector3::forward());
    EXPECT_EQ(vv, Vector3::zero());
}

TEST(SmoothDamp, PausedFrameAndDegenerateSettings) {
    // Time scale 0 gives deltaTime 0: nothing moves and the velocity survives (no 0/0).
    float v = 2.f;
    EXPECT_EQ(smoothDamp(1.f, 5.f, v, 0.5f, Infinity, 0.f), 1.f);
    EXPECT_EQ(v, 2.f);
    v = 3.f;
    // Already on the target with speed left: while no time passes, having arrived must not wipe
    // the velocity.
    EXPECT_EQ(smoothDamp(5.f, 5.f, v, 0.5f, Infinity, 0.f), 5.f);
    EXPECT_EQ(v, 3.f);
    Vector3 vv{1, 0, 0};
    EXPECT_EQ(smoothDamp(Vector3::zero(), Vector3::one(), vv, 0.5f, Infinity, 0.f), Vector3::zero());
    EXPECT_EQ(vv, Vector3(1, 0, 0));
    // A zero smooth time is clamped, so it snaps instead of dividing by zero.
    v = 0.f;
    float p = smoothDamp(0.f, 1.f, v, 0.f, Infinity, 0.02f);
    EXPECT_TRUE(std::isfinite(p) && std::isfinite(v));
    EXPECT_NEAR(p, 1.f, 1e-3f);
    // Zero max speed holds still.
    v = 0.f;
    EXPECT_EQ(smoothDamp(0.f, 1.f, v, 0.5f, 0.f, 0.02f), 0.f);
}

TEST(SmoothDamp, SpeedLimitHolds) {
    float p = 0.f, v = 0.f;
    const float dt = 0.02f;
    for (int i = 0; i < 500; ++i) {
        float next = smoothDamp(p, 100.f, v, 0.5f, 3.f, dt);
        // The 1% of slack absorbs rounding in the subtraction and division.
        ASSERT_LE((next - p) / dt, 3.f * 1.01f);
        p = next;
    }
    // Cruising at the cap most of the way.
    EXPECT_GT(p, 0.9f * 3.f * 500 * dt);
    // The full distance at the cap is 3 * 500 * 0.02 = 30, so p must end between 27 and 30.3,
    // still well short of the target at 100.
    EXPECT_LE(p, 1.01f * 3.f * 500 * dt);
}

TEST(SmoothDamp, AngleGoesTheShortWay) {
    float a = 350.f, v = 0.f;
    for (int i = 0; i < 300; ++i) a = smoothDampAngle(a, 10.f, v, 0.2f, Infinity, 1.f / 60.f);
    EXPECT_ANGLE_NEAR(a, 10.f, 1e-3f);
    // The result is left unwrapped, which is what reveals the direction of travel.
    EXPECT_NEAR(a, 370.f, 1e-3f);  // went up through 360, not down through 180
}

TEST(SmoothDamp, VectorsConvergeWithoutOvershoot) {
    const Vector3 target{1, 2, -3};
    Vector3 p{-5, 0, 4}, v{};
    const Vector3 dir = (target - p).normalized();
    for (int i = 0; i < 1000; ++i) {
        p = smoothDamp(p, target, v, 0.25f, Infinity, 0.05f);
        // The dot product measures how far p lies past the target along the original direction:
        // negative on the way in, and above zero only on overshoot.
        ASSERT_LE(Vector3::dot(p - target, dir), 1e-5f);
    }
    EXPECT_VEC_NEAR(p, target, 1e-4f);
    Vector2 q{0, 0}, qv{};
    // Capped at 2 units per second, the distance of 5 is covered easily in the 50 s simulated
    // here.
    for (int i = 0; i < 1000; ++i) q = smoothDamp(q, Vector2{3, 4}, qv, 0.25f, 2.f, 0.05f);
    EXPECT_NEAR(Vector2::distance(q, {3, 4}), 0.f, 1e-4f);
}

}  // namespace
}  // namespace engine
