/*
 * Evaluates and edits a list of keys that the searches here assume is sorted by time. evaluate
 * clamps outside the key range, finds the pair of keys around t by binary search and blends their
 * values and tangents. The factories build two keys and sort them, while both addKey forms insert
 * in place so the order holds without a new sort.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (keys.size() == 1 || !(t > keys.front().time)) return keys.front().value;  // NaN: first value too
    if (t >= keys.back().time) return keys.back().value;
    // First key strictly after t; t lies in [prev.time, next.time).
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Keyframe& k) { return v < k.time; });
    if (next == keys.begin() || next == keys.end()) return keys.back().value;  // unsorted keys
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float dt = k1.time - k0.time;
    if (!(dt > 0.f)) return k1.value;
    // Tested before the blend, since at u = 0 an infinite tangent would be multiplied by a zero
    // weight and give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    // The tangents are slopes per second while u runs 0..1 over the segment, hence their factor dt
    // below. With flat keys (0, 0) and (2, 10), t = 0.5 gives u = 0.25, h01 = 0.15625 and a value
    // of 1.5625.
    float u = (t - k0.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = -2 * u3 + 3 * u2;
    float h11 = u3 - u2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    AnimationCurve c;
    c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    // Callers may pass t0 later than t1; the slope is the same either way.
    c.sortKeys();
    return c;
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) { return linear(t0, v, t1, v); }

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.keys = {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
    c.sortKeys();
    return c;
}

void AnimationCurve::sortKeys() {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::addKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;  // would break the time order
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float v) { return k.time < v; });
    if (it != keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

void AnimationCurve::addKey(float time, float value) {
    int i = addKey(Keyframe{time, value, 0, 0});
    if (i < 0) return;
    // Smooth the new key and its neighbours (slope through the keys either side, one-sided
    // at the ends) so keys added one by one make a smooth curve, straight where they line up.
    int last = static_cast<int>(keys.size()) - 1;
    for (int k = i - 1; k <= i + 1; ++k) {
        // A lone key has no neighbour, and its slope would be 0 / 0.
        if (k < 0 || k > last || last == 0) continue;
        // Adding (1, 3) between (0, 0) and (2, 4) gives slopes 3, 2 and 1 from left to right.
        const Keyframe& a = keys[k > 0 ? k - 1 : k];
        const Keyframe& b = keys[k < last ? k + 1 : k];
        float slope = (b.value - a.value) / (b.time - a.time);
        keys[k].inTangent = keys[k].outTangent = slope;
    }
}

float AnimationCurve::duration() const { return keys.size() < 2 ? 0.f : keys.back().time - keys.front().time; }

}  // namespace engine
