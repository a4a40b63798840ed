#pragma once
// A world for tests: objects from JSON text or shipped scenes, frames stepped with a
// chosen frame time, simulated seconds, captured log lines and a throwaway data folder.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {

class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    World& world() { return *world_; }
    log::Capture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Builds {"objects": [...]} or a single object from JSON text and brings it live.
    // Fails the current test (and returns false) on any load problem.
    bool build(std::string_view json);
    bool loadScene(std::string_view name) { return world_->loadSceneNow(name); }

    void step(float frameTime = 1.f / 60.f) { world_->step(frameTime); }
    void frames(int n, float frameTime = 1.f / 60.f) { world_->stepFrames(n, frameTime); }
    void advance(float seconds, float frameTime = 1.f / 60.f) { world_->advance(seconds, frameTime); }

    SceneObject* find(std::string_view path) const { return world_->find(path); }
    template <class T> T* get(std::string_view path) const {
        SceneObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

private:
    std::filesystem::path dataDir_;
    log::Capture log_;
    std::unique_ptr<World> world_;
};

}  // namespace engine::test
