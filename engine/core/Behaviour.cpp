/*
 * Passes routine and delayed-call requests on to the world, which does the work with this
 * behaviour as the owner; the enabled flag is the only state changed directly here.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

NL_REGISTER(Behaviour) {}

void Behaviour::setEnabled(bool on) {
    // Repeating the current value stops here, so the world is told only of real changes.
    if (enabled_ == on) return;
    enabled_ = on;
    sceneObject().world().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && sceneObject().activeInHierarchy(); }

RoutineHandle Behaviour::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineHandle h) { world().stopRoutine(*this, h); }
void Behaviour::stopAllRoutines() { world().stopAllRoutines(*this); }

void Behaviour::invoke(std::string_view op, float delay) { world().invoke(*this, op, delay, -1.f); }
void Behaviour::invokeRepeating(std::string_view op, float delay, float rate) {
    // A rate of -3 becomes 0, which keeps it apart from the -1 that invoke passes for a single
    // call.
    world().invoke(*this, op, delay, rate > 0 ? rate : 0.f);
}
void Behaviour::cancelInvoke(std::string_view op) { world().cancelInvoke(*this, op); }
void Behaviour::cancelInvoke() { world().cancelInvoke(*this, {}); }
bool Behaviour::isInvoking(std::string_view op) const { return world().isInvoking(*this, op); }
bool Behaviour::isInvoking() const { return world().isInvoking(*this, {}); }

}  // namespace engine
