/*
 * Gives static access to the current world's clock. Each call looks the world up anew, so nothing
 * is cached when worlds change. Without a world, getters return fixed defaults and setters do
 * nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
const Clock* clock() {
    World* w = World::currentOrNull();
    return w ? &w->clock() : nullptr;
}
Clock* mutableClock() {
    World* w = World::currentOrNull();
    return w ? &w->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() { return clock() ? clock()->deltaTime : 0.f; }
float Time::unscaledDeltaTime() { return clock() ? clock()->unscaledDeltaTime : 0.f; }
float Time::fixedDeltaTime() { return clock() ? clock()->fixedDeltaTime : 0.02f; }
void Time::setFixedDeltaTime(float dt) {
    // Zero and negative steps are ignored, leaving the previous step in force.
    if (auto* c = mutableClock(); c && dt > 0) c->fixedDeltaTime = dt;
}
float Time::time() { return clock() ? static_cast<float>(clock()->time) : 0.f; }
float Time::unscaledTime() { return clock() ? static_cast<float>(clock()->unscaledTime) : 0.f; }
float Time::timeSinceLevelLoad() {
    // Subtracts in double and narrows afterwards, which keeps small differences precise when the
    // total time is large.
    return clock() ? static_cast<float>(clock()->time - clock()->sceneStartTime) : 0.f;
}
float Time::timeScale() { return clock() ? clock()->timeScale : 1.f; }
void Time::setTimeScale(float s) {
    // Negative scales become 0, so -2 holds scaled time still.
    if (auto* c = mutableClock()) c->timeScale = s < 0 ? 0 : s;
}
std::uint64_t Time::frameCount() { return clock() ? clock()->frameCount : 0; }
bool Time::inPhysicsStep() { return clock() && clock()->inPhysicsStep; }

}  // namespace engine
