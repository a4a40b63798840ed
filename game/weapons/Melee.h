#pragma once
// The story's knife: a press and release swings it; holding the button for `chargeTime`
// or longer turns the release into a charged swing at double damage. Damage reaches
// creatures through their `Enemy` health.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Template;
}  // namespace engine

namespace holvane {

class Melee : public engine::Behaviour {
    NL_CLASS(Melee, engine::Behaviour)
public:
    float damage = 10;
    float range = 100;            // m
    float fireRate = 1;           // attacks per second
    float nextFireTime = 0;       // s, game time
    float chargeStartTime = 0;    // s, game time
    float chargeTime = 2;         // s
    std::shared_ptr<engine::Template> groundImpactParticles, BloodImpactParticles, muzzleFlashTemplate;
    engine::Ref<engine::Transform> firePoint;
    float ScreenShake = 0.01f, SuperScreenShake = 0.01f;
    engine::Ref<engine::AudioSource> SwordSoundPlayer, EnemyHitSoundPlayer;
    std::shared_ptr<engine::AudioClip> SwordSound, EnemyHitSound;
    engine::Ref<engine::Animator> animator;

    void onFirstFrame() override;
    void onFrame() override;
    void StopCharge();

private:
    void ChargeAttack();
    void Shoot();
    void SuperShoot();
    void CameraShake();
    void SuperCameraShake();
    void swing(bool super);
    void setCharging(bool on);
    bool charging() const;
};

}  // namespace holvane
