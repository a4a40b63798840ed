#pragma once
// A destructible that explodes: pushes the bodies around it, hurts what is damageable
// (the player too) and shakes the camera when the player stands in the blast. Other
// barrels in reach take their share and go off in their own next frame, so a chain
// runs barrel by barrel and ends when none is left in reach.
#include "game/weapons/Destructible.h"

namespace holvane {

class ExplosiveBarrel : public Destructible {
    NL_CLASS(ExplosiveBarrel, Destructible)
public:
    float explosionRadius = 0;  // m
    float explosionForce = 0;
    float damage = 0;  // divided by the distance in metres
    TemplateRef destroyedObject;  // the broken barrel
    TemplateRef explosionVFX;

    void Die() override;
};

}  // namespace holvane
