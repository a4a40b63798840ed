/*
 * Each helper here measures one distance, compares it with a tolerance and returns a gtest result
 * that carries both expressions and values on failure. The macros at the end plug the helpers into
 * gtest, so tests use the macros and don't call the functions directly.
 */
#pragma once
// Tolerant comparisons for the math tests, with readable failure messages.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Math.h"

namespace engine::test {

// The unnamed third string is the source text of the tolerance, which gtest passes along but the
// message doesn't need.
inline ::testing::AssertionResult vecNear(const char* ae, const char* be, const char*, Vector3 a, Vector3 b,
                                          float tol) {
    if (Vector3::distance(a, b) <= tol) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os << ae << " = " << a << " is not within " << tol << " of " << be << " = " << b;
    return ::testing::AssertionFailure() << os.str();
}

// Same rotation (q and -q alike) within tolDegrees.
inline ::testing::AssertionResult rotNear(const char* ae, const char* be, const char*, Quaternion a, Quaternion b,
                                          float tolDegrees) {
    float d = Quaternion::angle(a, b);
    if (d <= tolDegrees) return ::testing::AssertionSuccess();
    std::ostringstream os;
    os << ae << " = " << a << " is " << d << " degrees from " << be << " = " << b;
    return ::testing::AssertionFailure() << os.str();
}

// Angles equal modulo 360.
inline ::testing::AssertionResult angleNear(const char* ae, const char* be, const char*, float a, float b,
                                            float tol) {
    // The difference is taken the short way round, so 359 and 1 are 2 degrees apart, not 358.
    float d = std::fabs(mathf::deltaAngle(a, b));
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ae << " = " << a << " is " << d << " degrees from " << be << " = " << b;
}

}  // namespace engine::test

// EXPECT_PRED_FORMAT3 passes the source text of the three arguments first and then their values,
// which fixes the parameter order of the helpers above.
#define EXPECT_VEC_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::vecNear, a, b, tol)
#define EXPECT_ROT_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::rotNear, a, b, tol)
#define EXPECT_ANGLE_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::engine::test::angleNear, a, b, tol)
