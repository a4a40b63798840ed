#pragma once
// The world's rendering data: every enabled camera, light and renderer, the scene's
// settings, and the simulation of particles and trails. Exists headless too; the GL
// Renderer (Renderer.h) only reads it.
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;

class RenderScene final : public System {
public:
    static RenderScene& of(World& w);
    static RenderScene* find(const World& w);

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<SpriteRenderer*> spriteRenderers;
    std::vector<LineRenderer*> lineRenderers;
    std::vector<TrailRenderer*> trailRenderers;
    std::vector<ParticleSystem*> particleSystems;

    // The scene's settings component, else the world's own defaults.
    RenderEnvironment& environment();
    void setSettings(RenderSettings* s) { settings_ = s; }
    void clearSettings(RenderSettings* s) {
        if (settings_ == s) settings_ = nullptr;
    }

    // Poses to draw instead of the transform's own this frame: physics hands in rigid
    // bodies interpolated between its steps, so motion looks smooth at any frame rate.
    // Children of an overridden transform follow it. Cleared at the end of every frame.
    void setDrawPose(const Transform& t, const Vector3& position, const Quaternion& rotation);
    bool hasDrawPoses() const { return !drawPoses_.empty(); }
    // The transform's local-to-world matrix as drawn.
    Matrix4x4 drawMatrix(const Transform& t) const;

    template <class T> static void add(std::vector<T*>& v, T* c) {
        for (T* e : v)
            if (e == c) return;
        v.push_back(c);
    }
    template <class T> static void remove(std::vector<T*>& v, T* c) { std::erase(v, c); }

    void frameUpdate(World& w) override;  // particles
    void afterFrame(World& w) override;   // trail points
    void frameEnd(World& w) override;

private:
    RenderSettings* settings_ = nullptr;
    RenderEnvironment defaults_;
    std::unordered_map<const Transform*, Matrix4x4> drawPoses_;
};

}  // namespace engine
