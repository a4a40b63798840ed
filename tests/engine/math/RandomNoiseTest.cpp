/*
 * Tests the seeded random generator and the gradient noise. The generator tests check that a seed
 * repeats its sequence, that integer ranges leave out their upper bound while float ranges may
 * reach it, and that geometric samples stay within their shapes. The noise tests check range,
 * lattice values, non-finite input and smoothness. Seeds are fixed, so the statistical checks give
 * the same outcome on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/math/Noise.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    // a and b share a seed and must agree draw for draw. c has a neighbouring seed and needs to
    // differ at least once.
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        float va = a.value();
        EXPECT_EQ(va, b.value());
        differs |= va != c.value();
    }
    EXPECT_TRUE(differs);
    // Reseeding restarts the sequence; mixed calls stay in step.
    Random r(5);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(r.range(0.f, 10.f) + float(r.range(0, 100)));
    r.seed(5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.range(0.f, 10.f) + float(r.range(0, 100)), first[i]);
}

TEST(Random, ProcessWideGeneratorFollowsSeedRandom) {
    // The shared generator keeps its state between tests, so it is seeded before each run that is
    // compared.
    seedRandom(1234);
    std::vector<int> run;
    for (int i = 0; i < 50; ++i) run.push_back(random().range(0, 1000));
    seedRandom(1234);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(random().range(0, 1000), run[i]);
    // Both calls must return the same object. A copy would restart or fork the sequence.
    EXPECT_EQ(&random(), &random());
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
    Random r(9);
    std::set<int> seen;
    // With five possible values, 2000 draws make it practically impossible to miss one, so the set
    // must hold exactly five.
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range has nothing to pick from and gives back its first argument.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    EXPECT_EQ(r.range(7, 8), 7);
    // The full int span neither overflows nor leaves the bounds.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span is 2^32 - 1, more than a signed int can hold, so computing max - min in int
        // would overflow.
        int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIsInclusiveAndInBounds) {
    Random r(10);
    // The trackers start at the wrong ends, so the first draw replaces both.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 20000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // The upper bound 0.1 has no exact float value, which makes this a good case for rounding
        // that could push a blend just past it.
        float w = r.range(-3.f, 0.1f);
        ASSERT_GE(w, -3.f);
        ASSERT_LE(w, 0.1f);
        float x = r.range(2.f, -2.f);  // reversed bounds blend the other way
        ASSERT_GE(x, -2.f);
        ASSERT_LE(x, 2.f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.range(4.f, 4.f), 4.f);
}

TEST(Random, GeometricSamples) {
    Random r(77);
    float maxLen = 0.f;
    for (int i = 0; i < 2000; ++i) {
        float len = r.insideUnitSphere().magnitude();
        ASSERT_LE(len, 1.f);
        // The longest sample shows that the whole ball is used: a uniform spread puts about 14
        // percent of points beyond 0.95, or some 285 of 2000.
        maxLen = std::max(maxLen, len);
        ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.f, 1e-5f);
        ASSERT_LE(r.insideUnitCircle().magnitude(), 1.f);
        Quaternion q = r.rotation();
        ASSERT_NEAR(Quaternion::dot(q, q), 1.f, 1e-5f);
        Color c = r.colorHSV();
        ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1) << c;
    }
    EXPECT_GT(maxLen, 0.95f);
}

TEST(Noise, StaysInRangeAndIsHalfOnTheLattice) {
    float lo = 1.f, hi = 0.f;
    // The uneven steps make the samples land at many different offsets inside the cells, on both
    // sides of zero.
    for (float y = -40.f; y < 40.f; y += 0.37f)
        for (float x = -40.f; x < 40.f; x += 0.41f) {
            float n = perlinNoise(x, y);
            ASSERT_GE(n, 0.f);
            ASSERT_LE(n, 1.f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    EXPECT_LT(lo, 0.3f);  // it actually varies
    EXPECT_GT(hi, 0.7f);
    // At whole coordinates the offset from the nearest corner is zero, so gradient noise has no
    // contribution there and sits at its midpoint. Negative coordinates are included.
    for (int i = -5; i < 5; ++i) EXPECT_NEAR(perlinNoise(float(i), float(i * 3)), 0.5f, 1e-6f);
    EXPECT_EQ(perlinNoise(3.7f, -1.2f), perlinNoise(3.7f, -1.2f));
    // NaN and infinity belong to no cell, so they must be caught before any conversion to an
    // integer index and give the midpoint.
    EXPECT_EQ(perlinNoise(NAN, 1.f), 0.5f);
    EXPECT_EQ(perlinNoise(INFINITY, 1.f), 0.5f);
    // Floats near 1e7 are 1 apart, so the added 0.5 is rounded away, while -3e6 keeps its 0.25.
    // Only the range is checked this far out.
    float far = perlinNoise(1e7f + 0.5f, -3e6f + 0.25f);
    EXPECT_TRUE(far >= 0.f && far <= 1.f);
}

TEST(Noise, SmallStepsMakeSmallChanges) {
    const float step = 1e-3f;
    for (float y = -3.f; y < 3.f; y += 0.13f)
        for (float x = -3.f; x < 3.f; x += 0.11f) {
            // The limit used below is 4 * 0.001 = 0.004, about twice the expected slope, which
            // leaves room for float rounding.
            float n = perlinNoise(x, y);
            // The gradient is bounded (about 2 per unit here), including across cell edges.
            ASSERT_LT(std::fabs(perlinNoise(x + step, y) - n), 4.f * step) << x << ", " << y;
            ASSERT_LT(std::fabs(perlinNoise(x, y + step) - n), 4.f * step) << x << ", " << y;
        }
    // Across a cell boundary exactly.
    EXPECT_NEAR(perlinNoise(2.f - 1e-4f, 0.5f), perlinNoise(2.f, 0.5f), 1e-3f);
}

}  // namespace
}  // namespace engine
