#pragma once
// The movement states: default (walk and run), jump, crouch, dash and dead. Each decides
// which movement operations run and when to switch; a switch exits the calling state,
// enters the new one and makes it current, and the caller finishes its update.
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody;
}

namespace holvane {

class PlayerStates;
class PlayerStateFactory;
class PlayerMovement;
class PlayerStats;

class PlayerBaseState {
public:
    PlayerBaseState(PlayerStates& context, PlayerStateFactory& factory) : _ctx(&context), _factory(&factory) {}
    virtual ~PlayerBaseState() = default;

    virtual void EnterState() = 0;
    virtual void UpdateState() = 0;
    // A state that has nothing to do at these steps leaves them as they are.
    virtual void FixedUpdateState() {}  // every physics step
    virtual void ExitState() {}
    virtual void CheckSwitchState() = 0;
    virtual void InitializeSubState() {}
    virtual const char* name() const = 0;

    void UpdateStates() {}
    void SwitchState(std::unique_ptr<PlayerBaseState> newState);
    void SetSuperState(PlayerBaseState* state) { _currentSuperState = state; }
    void SetSubState(PlayerBaseState* state);

protected:
    PlayerStates* _ctx;
    PlayerStateFactory* _factory;
    PlayerBaseState* _currentSubState = nullptr;
    PlayerBaseState* _currentSuperState = nullptr;

    // Shared tests.
    bool mayJump(const PlayerMovement& p, bool acceptCoyote) const;
    bool mayDash(const PlayerMovement& p) const;
    // Standing up: a free ceiling lets the player rise (gradually, every frame after).
    // True when it reached the standing-up step.
    bool CheckUnCrouch(PlayerMovement& p, bool& canUnCrouch);
};

class PlayerDefaultState : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    engine::Ref<PlayerMovement> player;
    engine::Ref<PlayerStats> stats;
    bool canUnCrouch = false;

    void EnterState() override;
    void UpdateState() override;
    void CheckSwitchState() override;
    const char* name() const override { return "Default"; }
    void HandleMovement();
};

class PlayerJumpState : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    engine::Ref<PlayerMovement> player;
    engine::Ref<PlayerStats> stats;
    bool canUnCrouch = false;

    void EnterState() override;
    void UpdateState() override;
    void CheckSwitchState() override;
    const char* name() const override { return "Jump"; }
};

class PlayerCrouchState : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    engine::Ref<PlayerMovement> player;
    engine::Ref<PlayerStats> stats;
    bool canUnCrouch = false;

    void EnterState() override;
    void UpdateState() override;
    void FixedUpdateState() override;
    void CheckSwitchState() override;
    const char* name() const override { return "Crouch"; }
};

class PlayerDashState : public PlayerBaseState {
public:
    PlayerDashState(PlayerStates& context, PlayerStateFactory& factory, engine::Vector3 input_)
        : PlayerBaseState(context, factory), input(input_) {}
    engine::Ref<PlayerMovement> player;
    engine::Ref<engine::Rigidbody> rb;
    float dashTimer = 0;
    engine::Vector3 input;
    // Hands a spent charge to the movement, which schedules its return.
    void (*onDashNoInfinite)(PlayerMovement&) = nullptr;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    void CheckSwitchState() override;
    const char* name() const override { return "Dash"; }
    engine::Vector3 dashDirection() const;
};

class PlayerDeadState : public PlayerBaseState {
public:
    using PlayerBaseState::PlayerBaseState;
    void EnterState() override;
    void UpdateState() override { CheckSwitchState(); }
    void ExitState() override;
    void CheckSwitchState() override {}
    const char* name() const override { return "Dead"; }
};

}  // namespace holvane
