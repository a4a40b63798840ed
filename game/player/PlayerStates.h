#pragma once
// The movement state machine's context and factory. The context holds the current state
// and forwards frame and physics steps to it; the factory makes a fresh state object on
// every switch (states are never reused).
#include <memory>

#include "engine/core/Behaviour.h"

namespace holvane {

class PlayerBaseState;
class PlayerStates;

class PlayerStateFactory {
public:
    explicit PlayerStateFactory(PlayerStates& context) : _context(&context) {}
    std::unique_ptr<PlayerBaseState> Default();
    std::unique_ptr<PlayerBaseState> Jump();
    std::unique_ptr<PlayerBaseState> Crouch();
    std::unique_ptr<PlayerBaseState> Die();
    std::unique_ptr<PlayerBaseState> Dash();

private:
    PlayerStates* _context;
};

class PlayerStates : public engine::Behaviour {
    NL_CLASS(PlayerStates, engine::Behaviour)
public:
    PlayerStates();
    ~PlayerStates() override;

    // The current player's state machine.
    static PlayerStates* instance() { return _instance.get(); }

    PlayerBaseState* CurrentState() const { return _currentState.get(); }
    // Makes `state` current. The replaced state stays alive until the update that called
    // the switch has returned, since a state finishes its update after switching.
    void setCurrentState(std::unique_ptr<PlayerBaseState> state);
    PlayerStateFactory& _States() { return *_states; }

    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    static inline engine::Ref<PlayerStates> _instance;
    std::unique_ptr<PlayerBaseState> _currentState;
    std::unique_ptr<PlayerStateFactory> _states;
    std::vector<std::unique_ptr<PlayerBaseState>> retired_;
};

}  // namespace holvane
