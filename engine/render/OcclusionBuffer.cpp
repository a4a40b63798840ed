/*
 * Rasterises the camera-facing sides of boxes into a small grid of depths and tests other boxes
 * against it. begin() sets the camera and empties the grid, addBox() projects a box and hands its
 * faces to addQuad(), and visible() compares a box's nearest depth with the cells under its screen
 * rectangle. A box is only hidden by what was added before the test, so add all the occluders
 * first. Occluders are rounded inwards to whole cells and tested boxes outwards, which keeps
 * errors on the side of drawing.
 */
#include "engine/render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr float kNear = 0.05f;  // metres: a corner nearer than this gives up (on the safe side)
constexpr float kFar = std::numeric_limits<float>::infinity();

// Corners of a box by bits (x 1, y 2, z 4), and its faces as corner cycles.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

// Bit i of the index picks min or max on that axis, the numbering kFaces relies on. All eight
// corners are transformed, so rotated boxes keep their true shape.
void corners(const Matrix4x4& model, const Bounds& local, Vector3* out) {
    Vector3 mn = local.min(), mx = local.max();
    for (int i = 0; i < 8; ++i)
        out[i] = model.multiplyPoint3x4({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z});
}

}  // namespace

void OcclusionBuffer::begin(const Matrix4x4& viewProj, const Vector3& cameraPosition, const Vector3& cameraForward,
                            int cellsX, int cellsY) {
    viewProj_ = viewProj;
    camPos_ = cameraPosition;
    camForward_ = cameraForward;
    w_ = std::max(1, cellsX);
    h_ = std::max(1, cellsY);
    // Infinity means nothing covers the cell, and it passes every comparison in visible().
    depth_.assign(static_cast<std::size_t>(w_ * h_), kFar);
}

OcclusionBuffer::Projected OcclusionBuffer::project(const Vector3& p) const {
    Vector4 c = viewProj_ * Vector4(p.x, p.y, p.z, 1.f);
    // Distance along the forward vector, not from the camera point, so it is the same across a
    // wall seen square on. It is in metres, as kNear expects, only if the forward vector has unit
    // length.
    Projected r{0, 0, Vector3::dot(p - camPos_, camForward_), false};
    // Returns with `front` false and x, y left at 0, before the division by w; callers must check
    // `front` before using the position.
    if (c.w < kNear || r.depth < kNear) return r;
    r.x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w_);
    r.y = (0.5f - c.y / c.w * 0.5f) * static_cast<float>(h_);
    r.front = true;
    return r;
}

void OcclusionBuffer::addBox(const Matrix4x4& model, const Bounds& local) {
    if (depth_.empty()) return;
    Vector3 world[8];
    corners(model, local, world);
    Vector3 centre = model.multiplyPoint3x4(local.center);
    Projected p[8];
    for (int i = 0; i < 8; ++i) p[i] = project(world[i]);
    for (const auto& f : kFaces) {
        // Only faces turned to the camera hide anything: from inside a box its faces are culled.
        Vector3 a = world[f[0]], b = world[f[1]], c = world[f[2]];
        Vector3 n = Vector3::cross(b - a, c - a);
        Vector3 mid = (a + c) * 0.5f;
        // The corner cycles wind either way and a mirrored model flips them, so the normal is
        // turned to point away from the box's centre.
        if (Vector3::dot(n, mid - centre) < 0) n = -n;
        if (Vector3::dot(n, camPos_ - mid) <= 0) continue;
        Projected q[4] = {p[f[0]], p[f[1]], p[f[2]], p[f[3]]};
        // Nothing is clipped: a face with one corner too near is dropped whole, which loses an
        // occluder but hides nothing wrongly.
        if (!q[0].front || !q[1].front || !q[2].front || !q[3].front) continue;
        addQuad(q);
    }
}

void OcclusionBuffer::addQuad(const Projected* q) {
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x), maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y), maxY = std::max(maxY, q[i].y);
    }
    // Whole cells only: grid corners from the first inside the quad's box to the last.
    int x0 = std::max(0, static_cast<int>(std::ceil(minX))), x1 = std::min(w_, static_cast<int>(std::floor(maxX)));
    int y0 = std::max(0, static_cast<int>(std::ceil(minY))), y1 = std::min(h_, static_cast<int>(std::floor(maxY)));
    // A quad from x 2.3 to 5.8 has grid corners 3, 4 and 5, so it can fill cells 3 and 4. Without
    // one whole cell each way there is nothing to write.
    if (x1 - x0 < 1 || y1 - y0 < 1) return;
    // 1 / depth is affine across a flat face on screen: a plane through its largest triangle.
    float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y);
    float area2 = (q[2].x - q[0].x) * (q[3].y - q[0].y) - (q[3].x - q[0].x) * (q[2].y - q[0].y);
    // The larger triangle keeps the division by `det` steady when the other one is nearly flat.
    const Projected &a = q[0], &b = std::fabs(area) >= std::fabs(area2) ? q[1] : q[2], &c = std::fabs(area) >= std::fabs(area2) ? q[2] : q[3];
    float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(det) < 1e-3f) return;  // edge-on
    float ia = 1.f / a.depth, ib = 1.f / b.depth, ic = 1.f / c.depth;
    // Slopes of 1 / depth per cell in x and y. With a at (0, 0) depth 2, b at (4, 0) and c at (4,
    // 4) both depth 4, gx is -0.0625 and gy 0; at x = 2 that gives 0.375, a depth of 2.67 rather
    // than 3.
    float gx = ((ib - ia) * (c.y - a.y) - (ic - ia) * (b.y - a.y)) / det;
    float gy = ((ic - ia) * (b.x - a.x) - (ib - ia) * (c.x - a.x)) / det;
    // Inside all four edges, whichever way round the quad winds on screen.
    float sign = (area + area2) >= 0 ? 1.f : -1.f;
    int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    cornerInv_.assign(static_cast<std::size_t>(cw * ch), -1.f);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            float px = static_cast<float>(x0 + x), py = static_cast<float>(y0 + y);
            bool inside = true;
            for (int e = 0; e < 4 && inside; ++e) {
                const Projected &s = q[e], &t = q[(e + 1) & 3];
                float edge = ((t.x - s.x) * (py - s.y) - (t.y - s.y) * (px - s.x)) * sign;
                inside = edge >= 0;
            }
            if (inside) cornerInv_[static_cast<std::size_t>(y * cw + x)] = ia + gx * (px - a.x) + gy * (py - a.y);
        }
    for (int y = 0; y + 1 < ch; ++y)
        for (int x = 0; x + 1 < cw; ++x) {
            const float* row = &cornerInv_[static_cast<std::size_t>(y * cw + x)];
            // The smallest 1 / depth is the farthest point, and on a plane it falls on one of the
            // cell's corners. The outside mark of -1 also wins this minimum, so one missing corner
            // rejects the cell.
            float m = std::min(std::min(row[0], row[1]), std::min(row[cw], row[cw + 1]));
            if (m <= 0) continue;  // a corner outside the face (or a plane gone past the camera)
            float& d = depth_[static_cast<std::size_t>((y0 + y) * w_ + x0 + x)];
            // The nearest occluder wins. Boxes do not join up: two that each cover half a cell
            // leave it empty.
            d = std::min(d, 1.f / m);
        }
}

bool OcclusionBuffer::visible(const Matrix4x4& model, const Bounds& local) const {
    if (depth_.empty()) return true;
    Vector3 world[8];
    corners(model, local, world);
    float minX = kFar, maxX = -kFar, minY = kFar, maxY = -kFar, nearest = kFar;
    for (const Vector3& c : world) {
        Projected p = project(c);
        // A box reaching past the near limit has no usable screen rectangle, so it counts as
        // visible.
        if (!p.front) return true;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        nearest = std::min(nearest, p.depth);
    }
    // Rounded outwards, unlike addQuad(): x from 2.3 to 5.8 tests cells 2 to 5, each one the box
    // touches.
    int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(w_, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(h_, static_cast<int>(std::ceil(maxY)));
    if (x1 <= x0 || y1 <= y0) return true;  // off the picture: the frustum test decides
    // One cell that is empty, or no nearer than the box's nearest point, is enough to draw it; a
    // tie counts as visible.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (depth_[static_cast<std::size_t>(y * w_ + x)] >= nearest) return true;
    return false;
}

}  // namespace engine
