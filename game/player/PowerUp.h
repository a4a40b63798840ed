#pragma once
// Pick-ups that refill over time, and the health pack.
#include "engine/core/Behaviour.h"

namespace engine {
class Image;
}

namespace holvane {

class PlayerStats;

class PowerUp : public engine::Behaviour {
    NL_CLASS(PowerUp, engine::Behaviour)
public:
    bool reappears = false;
    float reappearTime = 0;         // s
    engine::Ref<engine::Image> Timer;  // fills while the pick-up comes back
    bool used = false;
    float timer = 0;                // s left

    void onFrame() override;
    void onTriggerStay(engine::Collider& other) override;
    virtual void Interact(PlayerStats& stats) { (void)stats; }
};

class Healthpack : public PowerUp {
    NL_CLASS(Healthpack, PowerUp)
public:
    float healAmount = 0;
    void Interact(PlayerStats& stats) override;
};

}  // namespace holvane
