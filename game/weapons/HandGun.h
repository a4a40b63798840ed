#pragma once
// The game's simplest hand weapons, placed only by the scene data: `HandGun` sets its
// animator's "Shoot" on each press of "Fire1"; `Gun` also casts a ray and hurts what it
// hits. At most `fireRate` shots a second.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Template;
}

namespace holvane {

class HandGun : public engine::Behaviour {
    NL_CLASS(HandGun, engine::Behaviour)
public:
    float fireRate = 0.5f;  // shots per second
    float nextFireTime = 0;

    void onFrame() override;
};

class Gun : public engine::Behaviour {
    NL_CLASS(Gun, engine::Behaviour)
public:
    float damage = 10;
    float range = 100;  // m
    float fireRate = 0.5f;
    std::shared_ptr<engine::Template> groundImpactParticles;
    float nextFireTime = 0;

    void onFrame() override;

private:
    void Shoot();
};

}  // namespace holvane
