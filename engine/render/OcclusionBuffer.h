#pragma once
// A coarse depth picture of the big solid boxes in front of a camera (walls, floors, doors),
// drawn on the CPU, so that what stands wholly behind them is never sent to the rasteriser.
// The lab is rooms of boxes: from inside one room most of the level is behind a wall, and
// each hidden object would still cost its vertices and triangle set-up.
//
// It only ever errs towards drawing: a cell holds a box only where the box covers the whole
// cell, at the farthest depth the box has there, and an object is hidden only when every
// cell its screen rectangle touches holds something nearer than the object's nearest point.
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine {

struct Bounds;

class OcclusionBuffer {
public:
    // Empties the picture for a perspective camera: world to clip space, its position and
    // its forward direction (depth is distance along it).
    void begin(const Matrix4x4& viewProj, const Vector3& cameraPosition, const Vector3& cameraForward, int cellsX, int cellsY);
    // A solid box: `model` maps the box `local` (in the object's space) to the world.
    void addBox(const Matrix4x4& model, const Bounds& local);
    // False when the box (same terms) lies wholly behind what has been added.
    bool visible(const Matrix4x4& model, const Bounds& local) const;

    int cellsX() const { return w_; }
    int cellsY() const { return h_; }
    // Depth held by a cell (infinity where nothing covers it); for tests.
    float depthAt(int x, int y) const { return depth_[static_cast<std::size_t>(y * w_ + x)]; }

private:
    struct Projected {
        float x, y, depth;  // cell units, y down; distance along the camera's forward
        bool front;         // in front of the near limit
    };
    Projected project(const Vector3& world) const;
    void addQuad(const Projected* q);

    Matrix4x4 viewProj_ = Matrix4x4::identity();
    Vector3 camPos_, camForward_;
    int w_ = 0, h_ = 0;
    std::vector<float> depth_;
    std::vector<float> cornerInv_;      // per grid corner of the quad being drawn: 1 / depth, or < 0 outside
};

}  // namespace engine
