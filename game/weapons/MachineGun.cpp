/*
 * Runs an automatic gun as a small per-frame state machine over the loaded rounds, the reserve,
 * the next fire time and a reloading flag. A shot spends a round, plays its effects, casts a ray
 * from the main camera and starts a reload when the last round is gone. The reload ends in a
 * delayed call to FinishReload, which moves the ammunition and unlocks the gun. Here
 * `currentBullets` is what is loaded and `magazineBullets` is the reserve.
 */
#include "game/weapons/MachineGun.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/StoryWeaponAmmo.h"
#include "game/weapons/StoryWeaponHit.h"
#include "game/weapons/StoryWeaponInput.h"

using namespace engine;

namespace holvane {

NL_REGISTER(MachineGun) {
    c.field("damage", &MachineGun::damage)
        .field("range", &MachineGun::range)
        .field("fireRate", &MachineGun::fireRate)
        .field("groundImpactParticles", &MachineGun::groundImpactParticles)
        .field("BloodImpactParticles", &MachineGun::BloodImpactParticles)
        .field("muzzleFlashTemplate", &MachineGun::muzzleFlashTemplate)
        .field("firePoint", &MachineGun::firePoint)
        .field("maxBullets", &MachineGun::maxBullets)
        .field("magazineBullets", &MachineGun::magazineBullets)
        .field("currentBullets", &MachineGun::currentBullets)
        .field("ScreenShake", &MachineGun::ScreenShake)
        .field("reloadTime", &MachineGun::reloadTime)
        .field("nextFireTime", &MachineGun::nextFireTime)
        .field("isReloading", &MachineGun::isReloading)
        .field("gunshotSoundPlayer", &MachineGun::gunshotSoundPlayer)
        .field("gunshotSound", &MachineGun::gunshotSound)
        .field("currentBulletsText", &MachineGun::currentBulletsText)
        .field("magazineBulletsText", &MachineGun::magazineBulletsText)
        .field("decalTemplate", &MachineGun::decalTemplate)
        .field("decalSize", &MachineGun::decalSize)
        .op("FinishReload", &MachineGun::FinishReload);
}

void MachineGun::onFirstFrame() {
    // Overwrites any scene value: the gun starts full, and the reserve is not charged for it.
    currentBullets = maxBullets;
    if (!firePoint) firePoint = Ref<Transform>(&transform());
    UpdateAmmoText();
}

void MachineGun::onFrame() {
    float now = Time::time();
    if (story_input::fireHeld() && now >= nextFireTime && currentBullets > 0 && !isReloading) {
        // There is at most one shot a frame, so the rate rounds down to whole frames: at
        // `fireRate` 10 with 40 ms frames, a shot at 0 s is followed by one at 0.12 s.
        nextFireTime = now + 1 / fireRate;
        Shoot();
        if (auto* a = getComponent<Animator>()) a->setTrigger("Shoot");
    }
    // The named "reload" follows the player's Reload key; the touch "reload" button is the
    // story pistol's, not this gun's.
    if (Input::getButton("reload") && !isReloading && currentBullets < maxBullets && magazineBullets > 0) Reload();
}

// Relies on onFrame having checked that a round is loaded. Sound, flash and ray each depend on
// their own references, but the round is spent regardless.
void MachineGun::Shoot() {
    currentBullets -= 1;
    if (gunshotSoundPlayer && gunshotSound) {
        gunshotSoundPlayer->pitch = engine::random().range(0.8f, 1.2f);
        gunshotSoundPlayer->playOneShot(gunshotSound);
    }
    if (muzzleFlashTemplate && firePoint)
        instantiate(*muzzleFlashTemplate, firePoint->position(), Quaternion::identity(), &transform());
    if (Camera* cam = Camera::main()) {
        if (auto* s = cam->getComponent<CamShake>()) s->ShootShake(ScreenShake);
        const Transform& ct = cam->transform();
        RaycastHit hit;
        if (physics::raycast(ct.position(), ct.forward(), hit, range)) {
            // The damage is dealt inside this call; the result just selects the effect, with the
            // mark left on ground and blood shown on creature health.
            PlainHit h = plainHit(hit, damage);
            if (h.ground) {
                spawnAt(groundImpactParticles, hit.point);
                if (decalTemplate)
                    if (SceneObject* d = instantiate(*decalTemplate, hit.point, Quaternion::lookRotation(hit.normal))) {
                        d->transform().setLocalScale(Vector3(decalSize, decalSize, decalSize));
                        // The delayed removal keeps marks from piling up under sustained fire.
                        world().destroy(*d, 5);
                    }
            } else if (h.health) {
                spawnAt(BloodImpactParticles, hit.point);
            }
        }
    }
    // Comes after the ray, so the last round still hits before the reload begins.
    if (currentBullets == 0) Reload();
    UpdateAmmoText();
}

void MachineGun::Reload() {
    // Set at once because onFrame tests the reload key right after Shoot returns; otherwise a held
    // key could schedule a second FinishReload in the same frame.
    isReloading = true;
    if (magazineBullets <= 0) return;
    if (auto* a = getComponent<Animator>()) a->setTrigger("Reload");
    // The call goes by name, so the string must match the op in the registration.
    invoke("FinishReload", reloadTime);
}

void MachineGun::FinishReload() {
    story_ammo::reload(magazineBullets, currentBullets, maxBullets);
    UpdateAmmoText();
    isReloading = false;
}

void MachineGun::UpdateAmmoText() {
    story_ammo::show(currentBulletsText.get(), magazineBulletsText.get(), currentBullets, magazineBullets);
}

}  // namespace holvane
