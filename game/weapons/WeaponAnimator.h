#pragma once
// On the player: drives the held weapon model's "walking" and "running" parameters from
// the player's movement, every physics step.
#include "engine/core/Behaviour.h"

namespace engine {
class Rigidbody;
}

namespace holvane {

class PlayerMovement;
class WeaponController;

class WeaponAnimator : public engine::Behaviour {
    NL_CLASS(WeaponAnimator, engine::Behaviour)
public:
    engine::Ref<PlayerMovement> player;
    engine::Ref<WeaponController> wc;
    engine::Ref<engine::Behaviour> interactManager;  // the interaction manager, when the player has one
    engine::Ref<engine::Rigidbody> rb;

    void onFirstFrame() override;
    void onPhysicsStep() override;

    // Clears "inspect", "walking" and "running" on the held weapon's animation.
    void StopWalkAndRunMotion();

private:
    const void* knownController_ = nullptr;
    bool hasWalk_ = false, hasRun_ = false;
};

}  // namespace holvane
