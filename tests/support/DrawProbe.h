#pragma once
// Reads what the renderer would draw: the world-space pose of chosen transforms as drawn
// in the frame just stepped (drawn poses are gone once the frame ends). Optionally runs
// code late in the frame, after every behaviour's frame step, as a script would.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine::test {

class DrawProbe final : public System {
public:
    // Added to the world, which owns it.
    static DrawProbe& add(World& w) { return *w.addSystem(std::make_unique<DrawProbe>()); }

    std::vector<const Transform*> watched;
    std::vector<Matrix4x4> drawn;  // one per watched transform, from the last frame
    std::function<void()> lateInFrame;

    void watch(const Transform& t) { watched.push_back(&t); }
    Vector3 position(std::size_t i = 0) const { return drawn.at(i).getPosition(); }

    void frameUpdate(World&) override {
        if (lateInFrame) lateInFrame();
    }
    void draw(World& w) override {
        drawn.clear();
        RenderScene* rs = RenderScene::find(w);
        for (const Transform* t : watched) drawn.push_back(rs ? rs->drawMatrix(*t) : t->localToWorldMatrix());
    }
};

}  // namespace engine::test
