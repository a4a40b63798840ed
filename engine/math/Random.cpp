/*
 * Generates repeatable pseudo-random numbers and shapes them into ranges, directions, rotations
 * and colours. The other draws rest on nextUInt, which advances a four-word state set by seed, so
 * the same seed and the same sequence of calls give the same results. random() hands out one
 * shared generator.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// k must be 1..31, since shifting a 32-bit value by 32 is undefined.
constexpr uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint32_t s) {
    // Spread the seed over the whole state so nearby seeds give unrelated sequences.
    uint64_t st = s;
    uint64_t a = splitmix64(st), b = splitmix64(st);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

uint32_t Random::nextUInt() {
    uint32_t result = rotl(s_[1] * 5u, 7) * 9u;
    // Saved before s_[1] changes; the updates below read one another's results, so reordering them
    // changes the sequence.
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return float(nextUInt() >> 8) / 16777215.f;
}

float Random::range(float min, float max) {
    float t = value();
    float v = min * (1.f - t) + max * t;
    float lo = min < max ? min : max, hi = min < max ? max : min;
    // Rounding could push v just past a bound; lo and hi also allow min > max.
    return mathf::clamp(v, lo, hi);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(min));
    // Multiply-shift with rejection of the biased low band.
    uint64_t m = uint64_t(nextUInt()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so a low word of 0..3 is redrawn and the six
        // results stay equally likely.
        uint32_t threshold = uint32_t(-span) % span;
        while (low < threshold) {
            m = uint64_t(nextUInt()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(min) + int64_t(m >> 32));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{value() * 2.f - 1.f, value() * 2.f - 1.f, value() * 2.f - 1.f};
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v{value() * 2.f - 1.f, value() * 2.f - 1.f, value() * 2.f - 1.f};
        float sqr = v.sqrMagnitude();
        // Very short vectors are rejected too, as scaling them up would magnify the coarse steps
        // of value().
        if (sqr > 1e-4f && sqr <= 1.f) return v / std::sqrt(sqr);
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{value() * 2.f - 1.f, value() * 2.f - 1.f};
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

Quaternion Random::rotation() {
    float u1 = value(), u2 = value() * 2.f * mathf::PI, u3 = value() * 2.f * mathf::PI;
    // a * a + b * b = 1, so u1 splits the unit length between two circles, which makes the
    // rotations uniform.
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

Color Random::colorHSV() { return colorHSV(0, 1, 0, 1, 0, 1); }

Color Random::colorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax) {
    float h = range(hueMin, hueMax), s = range(satMin, satMax), v = range(valMin, valMax);
    return Color::hsvToRgb(h, s, v);
}

// Created on the first call and then shared, so one caller's draws shift the sequence the next one
// sees.
Random& random() {
    static Random generator;
    return generator;
}

void seedRandom(uint32_t seed) { random().seed(seed); }

}  // namespace engine
