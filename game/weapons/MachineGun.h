#pragma once
// An automatic hand weapon placed only by the scene data: fires while "Fire1" is held, from
// a magazine refilled from a reserve (the R key, or by itself when empty). It hurts only
// the creature health on the object it hits and spares the player.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {
class AudioClip;
class AudioSource;
class Template;
class Text;
}  // namespace engine

namespace holvane {

class MachineGun : public engine::Behaviour {
    NL_CLASS(MachineGun, engine::Behaviour)
public:
    float damage = 10;
    float range = 100;    // m
    float fireRate = 10;  // shots per second
    std::shared_ptr<engine::Template> groundImpactParticles, BloodImpactParticles, muzzleFlashTemplate;
    engine::Ref<engine::Transform> firePoint;
    int maxBullets = 6;
    int magazineBullets = 12;
    int currentBullets = 0;
    float ScreenShake = 0.01f;
    float reloadTime = 2;  // s
    float nextFireTime = 0;
    bool isReloading = false;
    engine::Ref<engine::AudioSource> gunshotSoundPlayer;
    std::shared_ptr<engine::AudioClip> gunshotSound;
    engine::Ref<engine::Text> currentBulletsText, magazineBulletsText;
    std::shared_ptr<engine::Template> decalTemplate;
    float decalSize = 0.1f;

    void onFirstFrame() override;
    void onFrame() override;
    void FinishReload();

private:
    void Shoot();
    void Reload();
    void UpdateAmmoText();
};

}  // namespace holvane
