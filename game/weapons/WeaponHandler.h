#pragma once
// Bound to story triggers: hands the knife or the pistol to the switcher on the object
// tagged "WeaponHolder". Without one (or without a switcher on it) nothing happens.
#include "engine/core/Behaviour.h"

class WeaponHandler : public engine::Behaviour {
    NL_CLASS(WeaponHandler, engine::Behaviour)
public:
    void TriggerKnife();
    void TriggerPistol();
};
