#pragma once
// Scalar helpers and the blends the game logic uses; degrees for every angle.
#include <cmath>
#include <limits>

#include "engine/math/Vector.h"

namespace engine::mathf {

constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.f;
constexpr float Rad2Deg = 180.f / PI;
constexpr float Infinity = std::numeric_limits<float>::infinity();
// The float machine epsilon: the gap between 1 and the next float.
constexpr float Epsilon = std::numeric_limits<float>::epsilon();

constexpr float clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
constexpr int clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
constexpr float clamp01(float v) { return clamp(v, 0.f, 1.f); }
constexpr float min(float a, float b) { return a < b ? a : b; }
constexpr float max(float a, float b) { return a > b ? a : b; }
constexpr int min(int a, int b) { return a < b ? a : b; }
constexpr int max(int a, int b) { return a > b ? a : b; }
inline float abs(float v) { return std::fabs(v); }

constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.f; }

// t wrapped into [0, length); 0 for a length <= 0.
float repeat(float t, float length);
// Bounces t between 0 and length.
float pingPong(float t, float length);
// Shortest signed difference between two angles, in (-180, 180].
float deltaAngle(float current, float target);
// Blends angles the shortest way round; clamped t.
float lerpAngle(float a, float b, float t);
// Moves by at most maxDelta, never past the target, landing exactly on it.
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to; clamped t.
float smoothStep(float from, float to, float t);

// True when a and b differ by no more than a millionth of the larger magnitude
// (with a small absolute floor so values near zero compare sensibly).
bool approximately(float a, float b);
constexpr float sign(float v) { return v >= 0.f ? 1.f : -1.f; }
// Halves round away from zero. Out-of-range values saturate.
int roundToInt(float v);
int floorToInt(float v);
int ceilToInt(float v);
// Nearest power of two (ties go up); 1 for values below 2, 2^30 at most.
int closestPowerOfTwo(int v);
bool isPowerOfTwo(int v);
int nextPowerOfTwo(int v);

// Critically damped spring towards target. smoothTime is about the time to reach it;
// speed is limited to maxSpeed and the result never overshoots the target. A deltaTime
// of 0 (a paused game) leaves current and velocity unchanged.
float smoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);
Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);
Vector2 smoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace engine::mathf
