#pragma once
// Keyed float curves evaluated by time: cubic Hermite between keys, clamped ends.
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0, value = 0;
    // Slopes in value per second; an infinite tangent holds the left key's value (a step).
    float inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    // Kept sorted by time; code that edits it directly should call sortKeys() afterwards.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { sortKeys(); }

    // Before the first key: its value; after the last: the last value; no keys: 0.
    float evaluate(float t) const;

    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float v);
    // Flat tangents at both ends: eases out of v0 and into v1.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    // Inserts a key in time order and smooths the tangents of it and its neighbours (keys on
    // a line stay a line); a key already at exactly that time takes the new value instead.
    // A non-finite time is ignored. Use addKey(Keyframe) to keep tangents as given.
    void addKey(float time, float value);
    // Inserts in time order (replacing a key at exactly the same time); returns its index,
    // or -1 for a non-finite time, which is ignored.
    int addKey(const Keyframe& key);
    void sortKeys();
    // Time from the first key to the last; 0 with fewer than two keys.
    float duration() const;
    float startTime() const { return keys.empty() ? 0.f : keys.front().time; }
    float endTime() const { return keys.empty() ? 0.f : keys.back().time; }
};

}  // namespace engine
