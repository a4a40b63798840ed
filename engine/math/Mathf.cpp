/*
 * Scalar helpers for wrapping, angles, stepping, rounding to int and powers of two, plus damped
 * smoothing for floats and vectors. The angle functions, in degrees, build on repeat through
 * deltaAngle, which turns a pair of angles into the shortest signed turn. The smoothing functions
 * keep no state of their own: the caller holds currentVelocity and passes the same variable back
 * on each step.
 */
#include "engine/math/Mathf.h"

namespace engine::mathf {

float repeat(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    // floor, unlike truncation, wraps negatives upwards: t = -1 with length 4 gives -1 + 4 = 3.
    float r = t - std::floor(t / length) * length;
    // Rounding can land on `length` itself (t a hair below zero) or just outside.
    if (r >= length || r < 0.f) return 0.f;
    return r;
}

float pingPong(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    t = repeat(t, length * 2.f);
    // Folds a period of twice the length into a triangle: t = 5 with length 4 gives 4 - |5 - 4| =
    // 3.
    return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.f);
    // The result lies in (-180, 180]: from 10 to 350 the difference wraps to 340 and becomes -20.
    return d > 180.f ? d - 360.f : d;
}

// The sum is not wrapped: halfway from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    // Within reach the target is returned as given, so 350 to 10 ends on 10 rather than 370.
    if (-maxDelta < d && d < maxDelta) return target;
    return moveTowards(current, current + d, maxDelta);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return from + (to - from) * t;
}

bool approximately(float a, float b) {
    float scale = max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger magnitude, about 0.001 at 1000; the Epsilon term takes
    // over near zero.
    return std::fabs(b - a) <= max(1e-6f * scale, 8.f * Epsilon);
}

namespace {
// Limits are tested before the cast because converting an out-of-range double to int is undefined.
int saturate(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}
}  // namespace

int roundToInt(float v) { return saturate(std::round(double(v))); }
int floorToInt(float v) { return saturate(std::floor(double(v))); }
int ceilToInt(float v) { return saturate(std::ceil(double(v))); }

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

int nextPowerOfTwo(int v) {
    if (v <= 1) return 1;
    // 1 << 30 is the largest power of two an int can hold.
    if (v > (1 << 30)) return 1 << 30;
    unsigned p = 1;
    while (p < static_cast<unsigned>(v)) p <<= 1;
    return static_cast<int>(p);
}

int closestPowerOfTwo(int v) {
    if (v <= 1) return 1;
    if (v >= (1 << 30)) return 1 << 30;
    int up = nextPowerOfTwo(v);
    int down = up == v ? up : up >> 1;
    // A tie goes up: 5 gives 4, but 6 is 2 away from both 4 and 8 and gives 8.
    return (v - down < up - v) ? down : up;
}

float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Without elapsed time the velocity stays untouched too.
    if (!(deltaTime > 0.f)) return current;
    smoothTime = max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial, so the decay stays between 0 and 1 even for a long
    // step.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTo = target;
    float maxChange = max(0.f, maxSpeed) * smoothTime;
    // Limits speed by chasing a nearer point: from 0 to 100 with maxSpeed 10 and smoothTime 0.5,
    // change is -5 and the temporary target 5.
    float change = clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot: if we crossed (or sit on) the real target, stop there.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.f;
    }
    return output;
}

float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Moves the target to the near side of current, so 350 to 10 aims at 370 and the result can
    // pass 360.
    target = current + deltaAngle(current, target);
    return smoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

namespace {
template <class V>
V smoothDampVec(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    V originalTo = target;
    float maxChange = max(0.f, maxSpeed) * smoothTime;
    // Limiting the length rather than each axis keeps the direction to the target.
    V change = V::clampMagnitude(current - target, maxChange);
    target = current - change;
    V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    // A positive dot product means the output lies past the target along the direction of travel.
    if (V::dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        currentVelocity = V::zero();
    }
    return output;
}
}  // namespace

Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    return smoothDampVec(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 smoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    return smoothDampVec(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine::mathf
