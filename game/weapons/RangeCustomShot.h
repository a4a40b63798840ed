#pragma once
// The marker pistol's shot, a custom shot of the range bound to the weapon controller's
// custom shot list: one straight ray from the camera that marks and damages what it meets.
#include "engine/core/Behaviour.h"

namespace holvane {

class WeaponController;

class RangeCustomShot : public engine::Behaviour {
    NL_CLASS(RangeCustomShot, engine::Behaviour)
public:
    engine::Ref<WeaponController> controller;
    float damage = 5;
    float range = 60;  // m

    void Fire();
};

}  // namespace holvane
