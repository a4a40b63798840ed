/*
 * Runs the weapon's state machine: the driver passes each frame and physics step to the current
 * state, and the factory builds a fresh state object for each request. A replaced state outlives
 * the call that replaced it.
 */
#include "game/weapons/WeaponStates.h"

#include "engine/ui/Canvas.h"
#include "game/weapons/WeaponBaseState.h"

using namespace engine;

namespace holvane {

NL_REGISTER(WeaponStates) { c.field("inspectionUI", &WeaponStates::inspectionUI); }

WeaponStates::WeaponStates() = default;
// Defined where WeaponBaseState is a complete type, which a unique_ptr needs to delete it.
WeaponStates::~WeaponStates() = default;

std::unique_ptr<WeaponBaseState> WeaponStateFactory::Default() {
    return std::make_unique<WeaponDefaultState>(*_context, *this);
}
std::unique_ptr<WeaponBaseState> WeaponStateFactory::Shoot() {
    return std::make_unique<WeaponShootingState>(*_context, *this);
}
std::unique_ptr<WeaponBaseState> WeaponStateFactory::Reload() {
    return std::make_unique<WeaponReloadState>(*_context, *this);
}
std::unique_ptr<WeaponBaseState> WeaponStateFactory::Melee() { return std::make_unique<MeleeState>(*_context, *this); }
std::unique_ptr<WeaponBaseState> WeaponStateFactory::Inspect() {
    return std::make_unique<WeaponInspectState>(*_context, *this);
}

// A state may ask for its successor from inside its own update, so the old one is parked instead
// of destroyed while its method is still running. EnterState is not called here.
void WeaponStates::setCurrentState(std::unique_ptr<WeaponBaseState> state) {
    if (_currentState) retired_.push_back(std::move(_currentState));
    _currentState = std::move(state);
}

void WeaponStates::onCreate() {
    _instance = this;
    _states = std::make_unique<WeaponStateFactory>(*this);
    _currentState = _states->Default();
    _currentState->EnterState();
}

void WeaponStates::onFrame() {
    if (_currentState) _currentState->UpdateState();
    // Cleared only once the update has returned and no retired state is still executing in it.
    retired_.clear();
}

void WeaponStates::onPhysicsStep() {
    if (_currentState) _currentState->FixedUpdateState();
    retired_.clear();
}

}  // namespace holvane
