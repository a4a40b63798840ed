#pragma once
// The weapon states: default, shooting, reload, melee and inspect. They read the input
// flags and the weapon controller and decide when a trigger pull, a reload, a melee
// attack or an inspection happens. A trigger pull is performed when the shooting state
// is left, one frame after the fire input was accepted.
#include <memory>
#include <string_view>

#include "engine/core/Object.h"

namespace holvane {

class WeaponStates;
class WeaponStateFactory;
class WeaponController;
class PlayerStats;
class PlayerMovement;
class InteractManager;

class WeaponBaseState {
public:
    WeaponBaseState(WeaponStates& context, WeaponStateFactory& factory) : _ctx(&context), _factory(&factory) {}
    virtual ~WeaponBaseState() = default;

    virtual void EnterState() = 0;
    virtual void UpdateState() = 0;
    virtual void FixedUpdateState() {}  // every physics step; no weapon state uses it
    virtual void ExitState() {}
    // True when it switched: the caller's remaining checks of that frame do not run.
    virtual bool CheckSwitchState() = 0;
    virtual void InitializeSubState() {}
    virtual std::string_view name() const = 0;

    void UpdateStates() {}
    void SwitchState(std::unique_ptr<WeaponBaseState> newState);
    void SetSuperState(WeaponBaseState* state) { _currentSuperState = state; }
    void SetSubState(WeaponBaseState* state);

protected:
    WeaponStates* _ctx;
    WeaponStateFactory* _factory;
    WeaponBaseState* _currentSubState = nullptr;
    WeaponBaseState* _currentSuperState = nullptr;

    // The aim input aims (when the record allows it); released, the weapon leaves the aim.
    static void CheckAim(WeaponController& c);
};

class WeaponDefaultState : public WeaponBaseState {
public:
    using WeaponBaseState::WeaponBaseState;
    engine::Ref<WeaponController> controller;
    engine::Ref<PlayerStats> stats;
    engine::Ref<PlayerMovement> movement;
    float holdProgress = 0;
    float noBulletIndicator = 0;  // s
    bool holdingEmpty = false;

    void EnterState() override;
    void UpdateState() override;
    bool CheckSwitchState() override;
    std::string_view name() const override { return "Default"; }

private:
    bool checkFire(WeaponController& c);
    void checkEmptyClick(WeaponController& c);
    bool checkReload(WeaponController& c);
};

class WeaponShootingState : public WeaponBaseState {
public:
    using WeaponBaseState::WeaponBaseState;
    engine::Ref<WeaponController> controller;
    engine::Ref<PlayerStats> stats;

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    bool CheckSwitchState() override;
    std::string_view name() const override { return "Shooting"; }

private:
    bool pulled_ = false;
};

class WeaponReloadState : public WeaponBaseState {
public:
    using WeaponBaseState::WeaponBaseState;
    engine::Ref<WeaponController> controller;
    engine::Ref<PlayerStats> stats;

    void EnterState() override;
    void UpdateState() override;
    bool CheckSwitchState() override;
    std::string_view name() const override { return "Reload"; }
};

class MeleeState : public WeaponBaseState {
public:
    using WeaponBaseState::WeaponBaseState;
    engine::Ref<WeaponController> controller;
    float timer = 0;  // s

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    bool CheckSwitchState() override;
    std::string_view name() const override { return "Melee"; }
};

class WeaponInspectState : public WeaponBaseState {
public:
    using WeaponBaseState::WeaponBaseState;
    engine::Ref<WeaponController> controller;
    engine::Ref<PlayerStats> stats;
    engine::Ref<PlayerMovement> player;
    engine::Ref<InteractManager> interact;
    float timer = 0;  // s

    void EnterState() override;
    void UpdateState() override;
    void ExitState() override;
    bool CheckSwitchState() override;
    std::string_view name() const override { return "Inspect"; }
};

}  // namespace holvane
