#pragma once
#include "engine/core/Behaviour.h"

namespace holvane {

// A volume that hurts the player once each time the player enters it.
class HurtTrigger : public engine::Behaviour {
    NL_CLASS(HurtTrigger, engine::Behaviour)
public:
    float damage = 0;
    void onTriggerEnter(engine::Collider& other) override;
};

// Reloads the level while the reload input is held (restart after death).
class DeathRestart : public engine::Behaviour {
    NL_CLASS(DeathRestart, engine::Behaviour)
public:
    void onFrame() override;
};

}  // namespace holvane
