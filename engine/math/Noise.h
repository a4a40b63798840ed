#pragma once
// Deterministic smooth noise for flicker, sway and wander.

namespace engine {

// 2D gradient noise in [0, 1]: about 0.5 on integer lattice points, continuous everywhere,
// repeating every 256 units. Non-finite input gives 0.5.
float perlinNoise(float x, float y);

}  // namespace engine
