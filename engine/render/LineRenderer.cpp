/*
 * Holds the point lists behind drawn lines and trails, and the bounds that enclose them. A line's
 * points are set by its owner and may be local to the object, while a trail gathers its own in
 * world space through sample(), which drops old points and adds the object's current position.
 * Both join their world's RenderScene while enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

NL_REGISTER(LineRenderer) {
    c.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("width", &LineRenderer::width)
        .field("endWidth", &LineRenderer::endWidth)
        .field("color", &LineRenderer::color)
        .field("endColor", &LineRenderer::endColor)
        .field("additive", &LineRenderer::additive);
}

void LineRenderer::setPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n))); }

// An index outside the list is ignored here, and getPosition() returns a default vector for it;
// call setPositionCount() first to make room.
void LineRenderer::setPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(transform().transformPoint(p));
    return out;
}

namespace {
Bounds boundsOf(const std::vector<Vector3>& pts, float pad) {
    if (pts.empty()) return {};
    Vector3 mn = pts.front(), mx = pts.front();
    for (auto& p : pts) {
        mn = Vector3::min(mn, p);
        mx = Vector3::max(mx, p);
    }
    // The points mark the line's centre, so the box grows by the padding on each side to take in
    // its thickness.
    Vector3 e{pad, pad, pad};
    return Bounds::fromMinMax(mn - e, mx + e);
}
}  // namespace

Bounds LineRenderer::bounds() const { return boundsOf(worldPositions(), std::max(width, endWidth) * 0.5f); }

void LineRenderer::onEnable() { RenderScene::add(RenderScene::of(world()).lineRenderers, this); }
void LineRenderer::onDisable() {
    if (auto* rs = RenderScene::find(world())) RenderScene::remove(rs->lineRenderers, this);
}

NL_REGISTER(TrailRenderer) {
    c.field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("color", &TrailRenderer::color)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("additive", &TrailRenderer::additive);
}

void TrailRenderer::sample(double now) {
    // Expiry comes before the emitting check, so a trail that has stopped emitting still fades
    // away. Pass times from one clock, as ages are differences from the stored birth times.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    Vector3 here = transform().position();
    // The newest point follows the object; a new one starts once it moved far enough.
    if (points_.size() >= 2 &&
        Vector3::distance(points_[points_.size() - 2].position, here) < std::max(1e-4f, minVertexDistance)) {
        // Distance is measured from the second-newest point, which stays put, so slow movement
        // adds up: with a spacing of 0.1, steps of 0.03 move the head three times and the fourth
        // starts a new point. The fresh time keeps the head from expiring while the object rests.
        points_.back() = {here, now};
        return;
    }
    points_.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    std::vector<Vector3> pts;
    for (auto& p : points_) pts.push_back(p.position);
    return boundsOf(pts, width * 0.5f);
}

void TrailRenderer::onEnable() {
    // Without this, a trail enabled again elsewhere could join its old points to the new place
    // with a long streak.
    points_.clear();
    RenderScene::add(RenderScene::of(world()).trailRenderers, this);
}
void TrailRenderer::onDisable() {
    if (auto* rs = RenderScene::find(world())) RenderScene::remove(rs->trailRenderers, this);
}

}  // namespace engine
