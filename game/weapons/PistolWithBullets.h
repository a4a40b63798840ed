#pragma once
// The story's pistol: fires while "Fire1" is held, `fireRate` shots a second, from a
// magazine of `maxBullets` refilled from the reserve; an empty magazine reloads by itself,
// "reload" reloads early. The labels show both counts.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class AudioClip;
class AudioSource;
class Template;
class Text;
}  // namespace engine

class WeaponSwitcher;

namespace holvane {

class PistolWithBullets : public engine::Behaviour {
    NL_CLASS(PistolWithBullets, engine::Behaviour)
public:
    float damage = 10;
    float range = 100;    // m
    float fireRate = 10;  // shots per second
    std::shared_ptr<engine::Template> groundImpactParticles, BloodImpactParticles, muzzleFlashTemplate;
    engine::Ref<engine::Transform> firePoint;
    int maxBullets = 6;
    int magazineBullets = 12;  // the reserve
    int currentBullets = 0;
    float ScreenShake = 0.01f;
    float reloadTime = 2;  // s
    int burstCount = 3;    // stored, not used
    float burstDelay = 0.1f, bulletSpread = 0.3f;
    float nextFireTime = 0;
    bool isReloading = false;
    engine::Ref<engine::AudioSource> gunshotSoundPlayer;
    std::shared_ptr<engine::AudioClip> gunshotSound;
    engine::Ref<engine::Text> currentBulletsText, magazineBulletsText;
    std::shared_ptr<engine::Template> decalTemplate;
    float decalSize = 0.1f;
    std::shared_ptr<engine::Template> tracerTemplate;
    engine::Ref<WeaponSwitcher> weaponSwitcher;

    void onFirstFrame() override;
    void onFrame() override;
    void FinishReload();

private:
    void Shoot();
    void Reload();
    void UpdateAmmoText();
    void CreateDecal(const engine::Vector3& position, const engine::Vector3& normal);
    engine::Routine CreateTrail(engine::Ref<engine::SceneObject> trail, engine::Vector3 hitPoint);
};

}  // namespace holvane
