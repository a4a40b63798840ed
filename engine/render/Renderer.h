#pragma once
// The OpenGL renderer: draws the world's rendering data (RenderScene) every frame. Forward
// lit (per object the nearest 8 point/spot lights plus directional ones), fogged, one shadow
// caster, HDR-ish exposure, then the camera's post effects in one full-screen pass, then the
// interface draw list in pixels. Render-texture cameras draw first (only while something
// shows or reads their picture), then the screen cameras. What stands wholly behind big
// solid boxes is left out (OcclusionBuffer.h).
//
// Only made when a GL context is current (an open Display); headless runs never make one.
// It reads the scene and never changes game state.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Texture;

class Renderer final : public System {
public:
    // Adds the renderer to the world on first use. Needs an open Display.
    static Renderer& of(World& w);
    static Renderer* find(const World& w);
    Renderer();
    ~Renderer() override;

    void draw(World& w) override;      // cameras and post effects
    void frameEnd(World& w) override;  // the interface, then the frame to the window
    // Under the loading bar: draws the new scene once, unseen, so its shaders are built and
    // its meshes and textures are on the GPU before the first frame the player sees.
    void sceneLoaded(World& w) override;

    // Copies a texture's GPU pixels (a render target's picture) into its CPU pixels.
    bool readPixels(Texture& t);
    // The last finished frame, RGBA8, top row first.
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Waits until the GPU has finished everything asked of it (benchmarks time whole frames).
    void finish();
    // While on, each frame waits for the GPU at its end and records how long drawing took
    // (the cameras to the finished frame), apart from any wait for the display: what a
    // quality warm-up measures. Costs the overlap of CPU and GPU, so only for a few frames.
    void setTiming(bool on) { timing_ = on; }
    // Milliseconds of the last timed frame; 0 before one.
    double lastFrameMs() const { return lastFrameMs_; }

    struct Stats {
        int cameras = 0, drawCalls = 0, objects = 0, culled = 0, particles = 0;
        int occluded = 0;  // in view but wholly behind big boxes, so not drawn
        bool shadowPass = false;
        int shadowRedraws = 0;  // 0 when the shadow map from before still held
        int programsBuilt = 0;  // shader variants compiled for this frame's pictures
    };
    const Stats& stats() const { return stats_; }
    bool ready() const;  // false when no GL context was current at creation

    struct Impl;

private:
    bool timing_ = false;
    double lastFrameMs_ = 0;
    double frameStartMs_ = 0;

public:

private:
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace engine
