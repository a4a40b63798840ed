#pragma once
// Small, fast, seedable generator (xoshiro128**). Same seed, same sequence, on every platform.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) { this->seed(seed); }
    void seed(uint32_t s);

    uint32_t nextUInt();
    // [0, 1], both ends reachable.
    float value();
    // [min, max], both ends reachable (min > max simply blends the other way).
    float range(float min, float max);
    // [min, maxExclusive); min when maxExclusive <= min. Unbiased.
    int range(int min, int maxExclusive);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    // Uniformly distributed over all rotations.
    Quaternion rotation();
    // Full-range hue, saturation and value, opaque.
    Color colorHSV();
    Color colorHSV(float hueMin, float hueMax, float satMin, float satMax, float valMin, float valMax);

private:
    uint32_t s_[4] = {};
};

// The process-wide generator, seeded from the command line (--seed N).
Random& random();
void seedRandom(uint32_t seed);

}  // namespace engine
