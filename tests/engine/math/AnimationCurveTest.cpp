#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurve, LinearCurveIsStraightWithClampedEnds) {
    AnimationCurve c = AnimationCurve::linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(c.evaluate(2), 15.f);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(c.evaluate(2.9f), 19.5f);
    EXPECT_FLOAT_EQ(c.evaluate(1), 10.f);
    EXPECT_FLOAT_EQ(c.evaluate(3), 20.f);
    EXPECT_FLOAT_EQ(c.evaluate(-100), 10.f);
    EXPECT_FLOAT_EQ(c.evaluate(100), 20.f);
    EXPECT_FLOAT_EQ(c.duration(), 2.f);
}

TEST(AnimationCurve, EmptyAndSingleKey) {
    AnimationCurve empty;
    EXPECT_EQ(empty.evaluate(0.5f), 0.f);
    EXPECT_EQ(empty.duration(), 0.f);
    AnimationCurve one;
    one.addKey(2, 7);
    for (float t : {-1.f, 2.f, 5.f}) EXPECT_EQ(one.evaluate(t), 7.f);
    EXPECT_EQ(one.duration(), 0.f);
    EXPECT_EQ(AnimationCurve::constant(0, 4, 3).evaluate(2.5f), 3.f);
}

TEST(AnimationCurve, HermiteUsesTangentsScaledByTheInterval) {
    // Slope 1 per second leaving the first key over a 2 s interval:
    // h10(0.5) * 1 * 2 + h01(0.5) * 1 = 0.125 * 2 + 0.5.
    AnimationCurve c;
    c.keys = {{0, 0, 0, 1}, {2, 1, 0, 0}};
    EXPECT_FLOAT_EQ(c.evaluate(1), 0.75f);
    AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 2, 1);
    EXPECT_FLOAT_EQ(ease.evaluate(1), 0.5f);
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.15625f);  // smoothstep(0.25)
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f) + ease.evaluate(1.5f), 1.f);
}

TEST(AnimationCurve, InfiniteTangentSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c;
    c.keys = {{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 9, 0, 0}};
    EXPECT_EQ(c.evaluate(0.3f), 1.f);
    EXPECT_EQ(c.evaluate(0.999f), 1.f);
    EXPECT_EQ(c.evaluate(1.f), 5.f);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 7.f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndSmoothness) {
    AnimationCurve c;
    c.addKey(2, 20);
    c.addKey(0, 0);
    c.addKey(1, 10);
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[0].time, 0.f);
    EXPECT_EQ(c.keys[1].time, 1.f);
    EXPECT_EQ(c.keys[2].time, 2.f);
    // Keys on a line get the line's slope, so the curve stays straight.
    EXPECT_NEAR(c.evaluate(0.5f), 5.f, 1e-5f);
    EXPECT_NEAR(c.evaluate(1.25f), 12.5f, 1e-5f);
    // Adding into a hand-made curve re-smooths only the new key's neighbourhood.
    AnimationCurve hand;
    hand.keys = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}, {3, 5, 7, 7}};
    hand.addKey(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(hand.keys[0].outTangent, 1.f);
    EXPECT_FLOAT_EQ(hand.keys[1].outTangent, 1.f);
    EXPECT_FLOAT_EQ(hand.keys[2].outTangent, -1.f / 3.f);  // (0 - 0.5) / (2 - 0.5)
    EXPECT_EQ(hand.keys[3].outTangent, 0.f);
    EXPECT_EQ(hand.keys[4].inTangent, 7.f);
    // Same time replaces; a NaN time is ignored rather than breaking the order.
    c.addKey(1, 11);
    EXPECT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.evaluate(1), 11.f);
    c.addKey(std::nanf(""), 3);
    EXPECT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.evaluate(std::nanf("")), 0.f);  // reads as the first key, no crash
}

TEST(AnimationCurve, ConstructorSortsKeys) {
    AnimationCurve c({{2, 4, 0, 0}, {0, 0, 0, 0}, {1, 9, 0, 0}});
    EXPECT_EQ(c.keys.front().time, 0.f);
    EXPECT_EQ(c.evaluate(1), 9.f);
    EXPECT_EQ(c.evaluate(5), 4.f);
    EXPECT_EQ(c.startTime(), 0.f);
    EXPECT_EQ(c.endTime(), 2.f);
}

}  // namespace
}  // namespace engine
