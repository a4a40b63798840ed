/*
 * Turns a 2D position into smooth, repeatable noise. perlinNoise splits the position into a cell
 * and an offset, hashes the cell's four corners through a fixed permutation to pick gradients, and
 * blends the corner values with faded weights.
 */
#include "engine/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A fixed shuffle of 0..255, doubled so corner look-ups never wrap.
constexpr std::array<uint8_t, 512> makePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = uint8_t(i);
    uint32_t s = 0x6E1A3B5Du;
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        int j = int(s % uint32_t(i + 1));
        uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
    return out;
}

constexpr std::array<uint8_t, 512> kPerm = makePermutation();

// Eight unit gradients, 45 degrees apart.
constexpr float kD = 0.70710678f;
constexpr float kGrad[8][2] = {{1, 0}, {kD, kD}, {0, 1}, {-kD, kD}, {-1, 0}, {-kD, -kD}, {0, -1}, {kD, -kD}};

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without creases.
float fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

float corner(int hash, float dx, float dy) {
    const float* g = kGrad[hash & 7];
    return g[0] * dx + g[1] * dy;
}

int wrapCell(float floored) {
    // Reduced while still a float, as a huge coordinate would not fit an int; -1 becomes 255.
    float m = std::fmod(floored, 256.f);
    if (m < 0) m += 256.f;
    return int(m) & 255;
}

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int xi = wrapCell(fx), yi = wrapCell(fy);
    float dx = x - fx, dy = y - fy;
    // The largest index is 255 + 255 + 1 = 511, the last entry of kPerm.
    int aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
    int ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];
    float u = fade(dx), v = fade(dy);
    // On a lattice point dx, dy, u and v are 0, so n is 0 and the result is 0.5.
    float x0 = corner(aa, dx, dy) + u * (corner(ba, dx - 1, dy) - corner(aa, dx, dy));
    float x1 = corner(ab, dx, dy - 1) + u * (corner(bb, dx - 1, dy - 1) - corner(ab, dx, dy - 1));
    float n = x0 + v * (x1 - x0);
    // Unit gradients keep 2D noise within about +-0.71; stretch that onto 0..1.
    float r = 0.5f + n * 0.70710678f;
    return r < 0.f ? 0.f : (r > 1.f ? 1.f : r);
}

}  // namespace engine
