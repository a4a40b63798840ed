/*
 * Runs the story pistol: while fire is held it spends loaded rounds at `fireRate`, and it reloads
 * from the reserve on request or after the last round. Each shot casts a ray from the main camera,
 * while the flash and the tracer start at the muzzle. A coroutine flies the tracer over the
 * following frames, and a delayed call to FinishReload ends the reload. The weapon switcher is
 * told of both ends of a reload. `currentBullets` is what is loaded, `magazineBullets` the
 * reserve.
 */
#include "game/weapons/PistolWithBullets.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/creatures/EnemyHealth.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/StoryWeaponAmmo.h"
#include "game/weapons/StoryWeaponHit.h"
#include "game/weapons/StoryWeaponInput.h"
#include "game/weapons/WeaponSwitcher.h"

using namespace engine;

namespace holvane {

NL_REGISTER(PistolWithBullets) {
    c.field("damage", &PistolWithBullets::damage)
        .field("range", &PistolWithBullets::range)
        .field("fireRate", &PistolWithBullets::fireRate)
        .field("groundImpactParticles", &PistolWithBullets::groundImpactParticles)
        .field("BloodImpactParticles", &PistolWithBullets::BloodImpactParticles)
        .field("muzzleFlashTemplate", &PistolWithBullets::muzzleFlashTemplate)
        .field("firePoint", &PistolWithBullets::firePoint)
        .field("maxBullets", &PistolWithBullets::maxBullets)
        .field("magazineBullets", &PistolWithBullets::magazineBullets)
        .field("currentBullets", &PistolWithBullets::currentBullets)
        .field("ScreenShake", &PistolWithBullets::ScreenShake)
        .field("reloadTime", &PistolWithBullets::reloadTime)
        .field("burstCount", &PistolWithBullets::burstCount)
        .field("burstDelay", &PistolWithBullets::burstDelay)
        .field("bulletSpread", &PistolWithBullets::bulletSpread)
        .field("nextFireTime", &PistolWithBullets::nextFireTime)
        .field("isReloading", &PistolWithBullets::isReloading)
        .field("gunshotSoundPlayer", &PistolWithBullets::gunshotSoundPlayer)
        .field("gunshotSound", &PistolWithBullets::gunshotSound)
        .field("currentBulletsText", &PistolWithBullets::currentBulletsText)
        .field("magazineBulletsText", &PistolWithBullets::magazineBulletsText)
        .field("decalTemplate", &PistolWithBullets::decalTemplate)
        .field("decalSize", &PistolWithBullets::decalSize)
        .field("tracerTemplate", &PistolWithBullets::tracerTemplate)
        .field("weaponSwitcher", &PistolWithBullets::weaponSwitcher)
        .op("FinishReload", &PistolWithBullets::FinishReload);
}

void PistolWithBullets::onFirstFrame() {
    // A switcher set in the scene wins over the search. It may still be null afterwards, so the
    // later uses test it.
    if (!weaponSwitcher) weaponSwitcher = Ref<WeaponSwitcher>(world().findObjectOfType<WeaponSwitcher>());
    currentBullets = maxBullets;
    if (!firePoint) firePoint = Ref<Transform>(&transform());
    UpdateAmmoText();
}

void PistolWithBullets::onFrame() {
    float now = Time::time();
    // 1. Fire while held.
    if (story_input::fireHeld() && now >= nextFireTime && currentBullets > 0 && !isReloading) {
        nextFireTime = now + 1 / fireRate;
        // The last round makes Shoot call Reload, so "Reload" can be triggered before "Shoot" in
        // the same frame. The flag it sets also stops the check below from starting a second
        // reload.
        Shoot();
        if (auto* a = getComponent<Animator>()) a->setTrigger("Shoot");
    }
    // 2. Reload early.
    if (story_input::reloadHeld() && !isReloading && currentBullets < maxBullets && magazineBullets > 0) Reload();
}

void PistolWithBullets::Shoot() {
    // 1.
    currentBullets -= 1;
    if (gunshotSoundPlayer && gunshotSound) {
        gunshotSoundPlayer->pitch = engine::random().range(0.8f, 1.2f);
        gunshotSoundPlayer->playOneShot(gunshotSound);
    }
    // 2.
    Vector3 muzzle = firePoint ? firePoint->position() : transform().position();
    // Parented to the weapon, so the flash moves with it.
    if (muzzleFlashTemplate) instantiate(*muzzleFlashTemplate, muzzle, Quaternion::identity(), &transform());
    if (Camera* cam = Camera::main())
        if (auto* s = cam->getComponent<CamShake>()) s->ShootShake(ScreenShake);
    // 3. The ray from the view.
    if (Camera* cam = Camera::main()) {
        // Keeps the ray from stopping on the player's own colliders or on objects that opt out of
        // ray casts. Built once, on the first shot with a camera.
        static const int mask = ~LayerMask::getMask({"Player", "Ignore Raycast"});
        const Transform& ct = cam->transform();
        RaycastHit hit;
        // The default end point for a miss, so the tracer still flies out to full range.
        Vector3 end = ct.position() + ct.forward() * range;
        if (physics::raycast(ct.position(), ct.forward(), hit, range, mask)) {
            // The tracer leaves the muzzle but ends where the camera's ray hit, so it meets the
            // aimed point despite the different origins.
            end = hit.point;
            // 4.
            StoryHit h = classifyHit(hit, damage);
            if (h.surface) {
                spawnAt(groundImpactParticles, hit.point);
                CreateDecal(hit.point, hit.normal);
            } else if (h.enemy) {
                // Unlike plainHit in the simpler guns, classifyHit leaves the damage to the
                // caller; this call applies it.
                h.enemy->Damage(h.damage);
                log::info(damageLine(h.damage));
                spawnAt(BloodImpactParticles, hit.point);
            }
        }
        // 5. One tracer per shot.
        if (tracerTemplate)
            if (SceneObject* t = instantiate(*tracerTemplate, muzzle, Quaternion::identity()))
                startRoutine(CreateTrail(Ref<SceneObject>(t), end));
    }
    // 6.
    if (currentBullets == 0) Reload();
    UpdateAmmoText();
}

// Moves the tracer from its spawn point to the end in 0.1 s whatever the distance: 20 m means 200
// m/s. The parameters are taken by value because the coroutine outlives the locals of Shoot.
Routine PistolWithBullets::CreateTrail(Ref<SceneObject> trail, Vector3 hitPoint) {
    if (!trail) co_return;
    Vector3 start = trail->transform().position();
    for (float t = 0; t < 0.1f; t += Time::deltaTime()) {
        // Checked again after each wait, since the tracer may have been destroyed between frames.
        if (!trail) co_return;
        // With 30 ms frames the tracer is placed at 0, 0.3, 0.6 and 0.9 of the way; the loop then
        // ends at 0.12 s.
        trail->transform().setPosition(Vector3::lerp(start, hitPoint, t / 0.1f));
        co_await nextFrame();
    }
    if (!trail) co_return;
    // The loop stops short of the full distance, so the end point is set explicitly.
    trail->transform().setPosition(hitPoint);
    world().destroy(*trail, 2);
}

void PistolWithBullets::CreateDecal(const Vector3& position, const Vector3& normal) {
    if (!decalTemplate) return;
    // Turns the mark's forward axis along the surface normal, so it lies flat on what was hit.
    SceneObject* d = instantiate(*decalTemplate, position, Quaternion::lookRotation(normal));
    if (!d) return;
    d->transform().setLocalScale(Vector3(decalSize, decalSize, decalSize));
    world().destroy(*d, 5);
}

void PistolWithBullets::Reload() {
    isReloading = true;
    // With an empty reserve it stays empty: nothing can refill it.
    if (magazineBullets <= 0) return;
    // Placed after the reserve check so that the switcher hears of a reload only when a
    // FinishReload is scheduled to end it.
    if (weaponSwitcher) weaponSwitcher->StartReloading();
    if (auto* a = getComponent<Animator>()) a->setTrigger("Reload");
    // The string must match the registered op. Until that call arrives, `isReloading` blocks both
    // firing and another reload.
    invoke("FinishReload", reloadTime);
}

void PistolWithBullets::FinishReload() {
    if (weaponSwitcher) weaponSwitcher->FinishReloading();
    story_ammo::reload(magazineBullets, currentBullets, maxBullets);
    // Follows the transfer so that the display shows the new counts.
    UpdateAmmoText();
    isReloading = false;
}

void PistolWithBullets::UpdateAmmoText() {
    story_ammo::show(currentBulletsText.get(), magazineBulletsText.get(), currentBullets, magazineBullets);
}

}  // namespace holvane
