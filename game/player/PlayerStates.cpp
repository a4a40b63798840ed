/*
 * Keeps one player state running: each update goes to the current state, and a switch asks the
 * factory for a new object and passes it to setCurrentState. Replaced states collect in retired_
 * until the running update has returned. Making a state current does not enter it, so EnterState
 * is a separate call.
 */
#include "game/player/PlayerStates.h"

#include "engine/core/SceneObject.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerBaseState.h"

namespace holvane {

NL_REGISTER(PlayerStates) {}

std::unique_ptr<PlayerBaseState> PlayerStateFactory::Default() {
    return std::make_unique<PlayerDefaultState>(*_context, *this);
}
std::unique_ptr<PlayerBaseState> PlayerStateFactory::Jump() {
    return std::make_unique<PlayerJumpState>(*_context, *this);
}
std::unique_ptr<PlayerBaseState> PlayerStateFactory::Crouch() {
    return std::make_unique<PlayerCrouchState>(*_context, *this);
}
std::unique_ptr<PlayerBaseState> PlayerStateFactory::Die() {
    return std::make_unique<PlayerDeadState>(*_context, *this);
}
std::unique_ptr<PlayerBaseState> PlayerStateFactory::Dash() {
    // The dash direction is read from the input here, when the state is made; input y becomes the
    // vector's z, and its y stays 0.
    return std::make_unique<PlayerDashState>(*_context, *this,
                                             engine::Vector3(InputManager::x, 0, InputManager::y));
}

PlayerStates::PlayerStates() = default;
PlayerStates::~PlayerStates() = default;

void PlayerStates::setCurrentState(std::unique_ptr<PlayerBaseState> state) {
    if (_currentState) retired_.push_back(std::move(_currentState));
    _currentState = std::move(state);
}

void PlayerStates::onCreate() {
    _instance = this;
    _states = std::make_unique<PlayerStateFactory>(*this);
    setCurrentState(_states->Default());
    // Needed here because setCurrentState only swaps the pointers.
    _currentState->EnterState();
}

void PlayerStates::onFrame() {
    if (_currentState) _currentState->UpdateState();
    // The state's update has returned by now, so no code of a retired state is still on the stack.
    retired_.clear();
}

void PlayerStates::onPhysicsStep() {
    if (_currentState) _currentState->FixedUpdateState();
    retired_.clear();
}

}  // namespace holvane
