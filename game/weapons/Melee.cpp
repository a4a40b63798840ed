/*
 * Turns press and release of the fire input into a normal or a charged swing. A press records the
 * start time, the release compares the time held with `chargeTime`, and both kinds of attack end
 * in swing, which plays the effects and casts one ray from the main camera. The charging state is
 * shared between the animator's "IsCharging" and `chargeStartTime`, so the two have to be kept in
 * step.
 */
#include "game/weapons/Melee.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "game/creatures/EnemyHealth.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/StoryWeaponHit.h"
#include "game/weapons/StoryWeaponInput.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Melee) {
    c.field("damage", &Melee::damage)
        .field("range", &Melee::range)
        .field("fireRate", &Melee::fireRate)
        .field("nextFireTime", &Melee::nextFireTime)
        .field("chargeStartTime", &Melee::chargeStartTime)
        .field("chargeTime", &Melee::chargeTime)
        .field("groundImpactParticles", &Melee::groundImpactParticles)
        .field("BloodImpactParticles", &Melee::BloodImpactParticles)
        .field("muzzleFlashTemplate", &Melee::muzzleFlashTemplate)
        .field("firePoint", &Melee::firePoint)
        .field("ScreenShake", &Melee::ScreenShake)
        .field("SuperScreenShake", &Melee::SuperScreenShake)
        .field("SwordSoundPlayer", &Melee::SwordSoundPlayer)
        .field("EnemyHitSoundPlayer", &Melee::EnemyHitSoundPlayer)
        .field("SwordSound", &Melee::SwordSound)
        .field("EnemyHitSound", &Melee::EnemyHitSound)
        .field("animator", &Melee::animator)
        .op("StopCharge", &Melee::StopCharge);
}

namespace {
void playVaried(AudioSource* src, const std::shared_ptr<AudioClip>& clip) {
    if (!src || !clip) return;
    src->pitch = engine::random().range(0.8f, 1.2f);
    src->playOneShot(clip);
}

// Does nothing without a main camera or a CamShake on it.
void shake(float amount) {
    if (Camera* cam = Camera::main())
        if (auto* s = cam->getComponent<CamShake>()) s->ShootShake(amount);
}
}  // namespace

// "IsCharging" lives on the animator; without one the knife keeps it itself.
void Melee::setCharging(bool on) {
    if (animator) animator->setBool("IsCharging", on);
}

// Without an animator the start time doubles as the flag, so 0 has to mean that no charge is
// running.
bool Melee::charging() const { return animator ? animator->getBool("IsCharging") : chargeStartTime > 0; }

void Melee::onFirstFrame() {
    if (!animator) animator = Ref<Animator>(getComponent<Animator>());
    if (!firePoint) firePoint = Ref<Transform>(&transform());
    chargeStartTime = 0;
    setCharging(false);
}

void Melee::onFrame() {
    float now = Time::time();
    // 1. The press starts the charge.
    if (story_input::fireDown()) {
        // A press restarts the clock even during the cooldown. A release that comes before
        // `nextFireTime` is dropped, not queued, and the next press starts over.
        chargeStartTime = now;
        setCharging(true);
    }
    // 2. The release swings, once the last swing is 1 / fireRate old.
    if (story_input::fireUp() && now >= nextFireTime && charging()) {
        // With `chargeTime` 2, a press at 5 s released at 7 s gives the charged attack, and one
        // released at 6.9 s the normal swing.
        if (now - chargeStartTime >= chargeTime) {
            ChargeAttack();
        } else {
            chargeStartTime = 0;
            setCharging(false);
            Shoot();
        }
        // Must follow the attack: Shoot writes the current time into this field, which would read
        // as a running charge when there is no animator.
        chargeStartTime = 0;
        nextFireTime = now + 1 / fireRate;
    }
    // 3. Switching weapons cancels a charge.
    if (story_input::scroll() != 0) {
        // Runs after the release step, so a release and a scroll in the same frame still swing.
        chargeStartTime = 0;
        setCharging(false);
    }
}

// Registered as an op, so it can be called by name; the class itself does not call it.
void Melee::StopCharge() { setCharging(false); }

void Melee::ChargeAttack() {
    if (animator) animator->setTrigger("AttackTwo");
    SuperShoot();
}

void Melee::Shoot() {
    chargeStartTime = Time::time();
    setCharging(false);
    swing(false);
}

void Melee::SuperShoot() { swing(true); }

void Melee::CameraShake() { shake(ScreenShake); }
void Melee::SuperCameraShake() { shake(SuperScreenShake); }

// Sound, flash and shake play on a miss too; the hit is worked out afterwards.
void Melee::swing(bool super) {
    playVaried(SwordSoundPlayer.get(), SwordSound);
    if (muzzleFlashTemplate && firePoint)
        instantiate(*muzzleFlashTemplate, firePoint->position(), Quaternion::identity(), &transform());
    super ? SuperCameraShake() : CameraShake();
    Camera* cam = Camera::main();
    if (!cam) return;
    // Leaves out the "Player" layer, so the ray passes through the player's own colliders.
    // Computed once, on the first swing that gets this far.
    static const int mask = ~LayerMask::getMask({"Player"});
    RaycastHit hit;
    const Transform& ct = cam->transform();
    if (!physics::raycast(ct.position(), ct.forward(), hit, range, mask)) return;
    StoryHit h = classifyHit(hit, damage);
    if (h.surface) {
        spawnAt(groundImpactParticles, hit.point);
        return;
    }
    // Doubles what classifyHit returned, not the `damage` field: a hit classified at 10 deals 20
    // when charged.
    float d = super ? h.damage * 2 : h.damage;
    if (!h.enemy) return;
    h.enemy->Damage(d);
    log::info(damageLine(d));
    spawnAt(BloodImpactParticles, hit.point);
    playVaried(EnemyHitSoundPlayer.get(), EnemyHitSound);
}

}  // namespace holvane
