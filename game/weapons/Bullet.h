#pragma once
// A projectile of a projectile weapon: flies straight at its aim point, damages the first
// damageable thing its trigger touches and, when its weapon says so, explodes.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "game/weapons/Weapon_SO.h"

namespace holvane {

class Bullet : public engine::Behaviour {
    NL_CLASS(Bullet, engine::Behaviour)
public:
    float speed = 0;  // m/s
    float damage = 0;
    engine::Vector3 destination;
    bool gravity = false;  // not read: the body's kinematic switch decides
    engine::Ref<engine::Transform> player;
    bool hurtsPlayer = false;
    bool explosionOnHit = false;
    TemplateRef explosionVFX;
    float explosionRadius = 0;  // m
    float explosionForce = 0;
    float criticalMultiplier = 0;
    float duration = 0;  // s
    bool projectileHasAlreadyHit = false;

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;
    void DestroyProjectile();

private:
    bool gone_ = false;
};

}  // namespace holvane
