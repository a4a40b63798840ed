#pragma once
// The weapon state machine's driver and factory. The driver, on the player's object,
// holds the current state and forwards the frame and physics steps to it; the factory
// makes a fresh state object on every switch (states are never reused).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace holvane {

class WeaponBaseState;
class WeaponStates;

class WeaponStateFactory {
public:
    explicit WeaponStateFactory(WeaponStates& context) : _context(&context) {}
    std::unique_ptr<WeaponBaseState> Default();
    std::unique_ptr<WeaponBaseState> Shoot();
    std::unique_ptr<WeaponBaseState> Reload();
    std::unique_ptr<WeaponBaseState> Melee();
    std::unique_ptr<WeaponBaseState> Inspect();

private:
    WeaponStates* _context;
};

class WeaponStates : public engine::Behaviour {
    NL_CLASS(WeaponStates, engine::Behaviour)
public:
    WeaponStates();
    ~WeaponStates() override;

    static WeaponStates* instance() { return _instance.get(); }

    engine::Ref<engine::CanvasGroup> inspectionUI;  // the attachment panel

    WeaponBaseState* CurrentState() const { return _currentState.get(); }
    // Makes `state` current; the replaced one lives until the update that switched returns.
    void setCurrentState(std::unique_ptr<WeaponBaseState> state);
    WeaponStateFactory& _States() { return *_states; }

    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    static inline engine::Ref<WeaponStates> _instance;
    std::unique_ptr<WeaponBaseState> _currentState;
    std::unique_ptr<WeaponStateFactory> _states;
    std::vector<std::unique_ptr<WeaponBaseState>> retired_;
};

}  // namespace holvane
