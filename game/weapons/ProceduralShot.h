#pragma once
// Plays a shot's kick pattern (curves for position and rotation) on its link of the weapon
// holder chain; each bullet restarts it.
#include <memory>

#include "engine/core/Behaviour.h"
#include "game/weapons/Weapon_SO.h"

namespace holvane {

class WeaponController;

class ProceduralShot : public engine::Behaviour {
    NL_CLASS(ProceduralShot, engine::Behaviour)
public:
    static inline engine::Ref<ProceduralShot> instance;
    static ProceduralShot* Instance() { return instance.get(); }

    engine::Ref<WeaponController> weapon;
    std::shared_ptr<ProceduralShot_SO> pattern;
    bool shoot = false;
    float timer = 0;
    float x = 0, y = 0, z = 0, xRot = 0, yRot = 0, zRot = 0;

    void onCreate() override;
    void onFrame() override;
    void Shoot(std::shared_ptr<ProceduralShot_SO> p);
};

}  // namespace holvane
