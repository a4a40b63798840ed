#pragma once
// Camera-facing ribbons: a line through two or more points, and a trail left behind a
// moving object that fades over `time` seconds.
#include <vector>

#include "engine/render/Renderable.h"

namespace engine {

class LineRenderer : public Renderable {
    NL_CLASS(LineRenderer, Renderable)
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;   // false: positions are local to the object
    float width = 0.05f;         // metres
    float endWidth = -1.f;       // < 0: same as width
    Color color = Color::white();
    Color endColor{1, 1, 1, -1}; // alpha < 0: same as color
    bool additive = false;       // glows (beams, lasers) instead of covering

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n);
    void setPosition(int index, const Vector3& p);
    Vector3 getPosition(int index) const;
    void setPositions(const std::vector<Vector3>& p) { positions = p; }
    // The points in world space.
    std::vector<Vector3> worldPositions() const;
    Bounds bounds() const override;

    void onEnable() override;
    void onDisable() override;
};

class TrailRenderer : public Renderable {
    NL_CLASS(TrailRenderer, Renderable)
public:
    float time = 0.5f;           // seconds a point lives (the tracer's "trail time")
    float width = 0.05f;
    float endWidth = 0.f;
    Color color = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    bool additive = true;

    struct Point {
        Vector3 position;
        double born;
    };
    const std::vector<Point>& points() const { return points_; }
    void clear() { points_.clear(); }
    // Records the current position and drops points older than `time` (called after each frame).
    void sample(double now);
    Bounds bounds() const override;

    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Point> points_;
};

}  // namespace engine
