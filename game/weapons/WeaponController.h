#pragma once
// The kit's weapon controller. For now only the fields the player's movement and input
// read; firing, reloading, aiming and the inventory come with the weapons.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
}

namespace holvane {

class WeaponController : public engine::Behaviour {
    NL_CLASS(WeaponController, engine::Behaviour)
public:
    // The held weapon's record; empty when nothing is held. Movement reads its
    // "weightMultiplier", "setMovementSpeedWhileAiming", "movementSpeedWhileAiming" and
    // "bulletRange" fields by name.
    std::shared_ptr<engine::Asset> weapon;
    bool isAiming = false;
    int hitLayer = 0;  // layer mask: what shots, melee and the crouch ceiling test hit
    engine::Ref<engine::Camera> mainCamera;
    bool alternateAiming = false;  // aim as a toggle
};

}  // namespace holvane
