/*
 * Keeps one store of drawable things per world, made on first request, and advances what moves by
 * itself: particles in the frame update, trail points after it. Poses handed in through
 * setDrawPose steer drawMatrix until frameEnd drops them, so they must be set again for each
 * frame.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

RenderScene& RenderScene::of(World& w) {
    if (auto* s = w.system<RenderScene>()) return *s;
    return *w.addSystem(std::make_unique<RenderScene>());
}

RenderScene* RenderScene::find(const World& w) { return w.system<RenderScene>(); }

RenderEnvironment& RenderScene::environment() {
    return settings_ ? static_cast<RenderEnvironment&>(*settings_) : defaults_;
}

void RenderScene::setDrawPose(const Transform& t, const Vector3& position, const Quaternion& rotation) {
    drawPoses_[&t] = Matrix4x4::trs(position, rotation, t.lossyScale());
}

// Walks up from the transform and stops at the nearest override. With a parent at x = 2 drawn at x
// = 2.5, an unrotated child at x = 3 keeps its offset of 1 and draws at 3.5.
Matrix4x4 RenderScene::drawMatrix(const Transform& t) const {
    if (drawPoses_.empty()) return t.localToWorldMatrix();
    for (const Transform* a = &t; a; a = a->parent()) {
        auto it = drawPoses_.find(a);
        if (it == drawPoses_.end()) continue;
        if (a == &t) return it->second;
        // Follow the overridden ancestor: its drawn pose times our pose relative to it.
        return it->second * (a->worldToLocalMatrix() * t.localToWorldMatrix());
    }
    return t.localToWorldMatrix();
}

void RenderScene::frameUpdate(World& w) {
    float dt = w.clock().deltaTime;
    // Copy: a particle system may be disabled by what it triggers elsewhere.
    auto systems = particleSystems;
    for (ParticleSystem* p : systems)
        if (p->isActiveAndEnabled()) p->simulate(dt);
}

void RenderScene::afterFrame(World& w) {
    double now = w.clock().time;
    for (TrailRenderer* t : trailRenderers)
        if (t->isActiveAndEnabled()) t->sample(now);
}

void RenderScene::frameEnd(World&) { drawPoses_.clear(); }

}  // namespace engine
