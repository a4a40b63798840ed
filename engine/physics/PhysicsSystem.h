#pragma once
// The physics world of one World: registered by colliders, bodies and joints as they are
// enabled, stepped on the fixed step. Game code uses Physics.h and the components; this
// header is for the engine layer, tests and benchmarks.
#include <memory>

#include "engine/core/World.h"

namespace engine {

class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The world's physics, added on first use.
    static PhysicsSystem& of(World& world);
    // Null when the world has no physics yet.
    static PhysicsSystem* find(World& world);

    void physicsStep(World&, float dt) override;
    // Hands the renderer the drawn poses of moving bodies (see physics::setSmoothMotion).
    void afterFrame(World&) override;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
