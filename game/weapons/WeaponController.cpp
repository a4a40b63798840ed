/*
 * Carries the player's weapons and performs what the weapon states ask for. Drawing a weapon in
 * UnHolster binds the member pointers for shot, reload and ammo and rebuilds the working figures
 * from record and attachments; a trigger pull then goes through performShootStyle to the matching
 * shot code. Timing rests on shared flags such as canShoot, selectingWeapon and CanMelee, which
 * are changed at once and restored later by delayed calls or routines. weapon, id and the
 * inventory entry at currentWeapon must stay in step, so slot changes go through SelectWeapon.
 */
#include "game/weapons/WeaponController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputActions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/interaction/Crosshair.h"
#include "game/interaction/UIController.h"
#include "game/interaction/UIEvents.h"
#include "game/interaction/UISlot.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerActions.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/HolvaneUtilities.h"
#include "game/weapons/IDamageable.h"
#include "game/weapons/ProceduralShot.h"
#include "game/weapons/SoundManager.h"
#include "game/weapons/WeaponAnimator.h"
#include "game/weapons/WeaponIdentification.h"

using namespace engine;

namespace holvane {

using IM = InputManager;

NL_REGISTER(WeaponController::Effects) {
    using E = WeaponController::Effects;
    c.field("grassImpact", &E::grassImpact)
        .field("metalImpact", &E::metalImpact)
        .field("mudImpact", &E::mudImpact)
        .field("woodImpact", &E::woodImpact)
        .field("enemyImpact", &E::enemyImpact);
}

NL_REGISTER(WeaponController::Events) {
    using E = WeaponController::Events;
    c.field("OnShoot", &E::OnShoot)
        .field("OnReload", &E::OnReload)
        .field("OnFinishReload", &E::OnFinishReload)
        .field("OnAim", &E::OnAim)
        .field("OnAiming", &E::OnAiming)
        .field("OnStopAim", &E::OnStopAim)
        .field("OnHit", &E::OnHit)
        .field("OnInventorySlotChanged", &E::OnInventorySlotChanged)
        .field("OnEquipWeapon", &E::OnEquipWeapon);
}

NL_REGISTER(WeaponController::CustomShotMethods) {
    c.field("weapon", &WeaponController::CustomShotMethods::weapon)
        .field("OnShoot", &WeaponController::CustomShotMethods::OnShoot);
}

NL_REGISTER(WeaponController) {
    using W = WeaponController;
    c.field("weapon", &W::weapon)
        .field("mainCamera", &W::mainCamera)
        .field("cameraPivot", &W::cameraPivot)
        .field("firePoint", &W::firePoint)
        .field("hitLayer", &W::hitLayer)
        .field("resizeCrosshair", &W::resizeCrosshair)
        .field("effects", &W::effects)
        .field("events", &W::events)
        .field("customShot", &W::customShot)
        .field("bulletsPerFire", &W::bulletsPerFire)
        .field("canShoot", &W::canShoot)
        .field("damagePerBullet", &W::damagePerBullet)
        .field("penetrationAmount", &W::penetrationAmount)
        .field("camShakeAmount", &W::camShakeAmount)
        .field("fireRate", &W::fireRate)
        .field("fireSFX", &W::fireSFX)
        .field("muzzleVFX", &W::muzzleVFX)
        .field("evaluationProgress", &W::evaluationProgress)
        .field("evaluationProgressX", &W::evaluationProgressX)
        .field("canMelee", &W::canMelee)
        .field("CanMelee", &W::CanMelee)
        .field("meleeObject", &W::meleeObject)
        .field("holsterMotionObject", &W::holsterMotionObject)
        .field("meleeDuration", &W::meleeDuration)
        .field("meleeDelay", &W::meleeDelay)
        .field("reEnableMeleeAfterAction", &W::reEnableMeleeAfterAction)
        .field("meleeAttackDamage", &W::meleeAttackDamage)
        .field("meleeRange", &W::meleeRange)
        .field("meleeCamShakeAmount", &W::meleeCamShakeAmount)
        .field("weapons", &W::weapons)
        .field("initialWeapons", &W::initialWeapons)
        .field("inventory", &W::inventory)
        .field("weaponHolder", &W::weaponHolder)
        .field("inventorySize", &W::inventorySize)
        .field("currentWeapon", &W::currentWeapon)
        .field("isAiming", &W::isAiming)
        .field("aimPos", &W::aimPos)
        .field("aimRot", &W::aimRot)
        .field("reloading", &W::reloading)
        .field("autoReload", &W::autoReload)
        .field("reloadTime", &W::reloadTime)
        .field("coolSpeed", &W::coolSpeed)
        .field("alternateAiming", &W::alternateAiming)
        .field("removeCrosshairOnAiming", &W::removeCrosshairOnAiming)
        .field("spread", &W::spread)
        .field("audioSFX", &W::audioSFX)
        .field("stats", &W::stats)
        .field("holding", &W::holding)
        .field("aimingSpeed", &W::aimingSpeed)
        .field("aimingOutSpeed", &W::aimingOutSpeed)
        .field("selectingWeapon", &W::selectingWeapon)
        .op("HandleHitscanProjectileShot", &W::HandleHitscanProjectileShot)
        .op("HandleMeleeShot", &W::HandleMeleeShot)
        .op("CustomShot", &W::CustomShot)
        .op("SecondaryMeleeAttack", &W::SecondaryMeleeAttack)
        .op("Melee", &W::Melee)
        .op("FinishMelee", &W::FinishMelee)
        .op("ReEnableMelee", &W::ReEnableMelee)
        .op("CanShoot", &W::CanShoot)
        .op("StartReload", &W::StartReload)
        .op("SelectWeapon", &W::SelectWeapon)
        .op("ReleaseCurrentWeapon", &W::ReleaseCurrentWeapon)
        .op("ToggleFlashLight", &W::ToggleFlashLight)
        .op("InitializeInspection", &W::InitializeInspection)
        .op("DisableInspection", &W::DisableInspection)
        .op("ChangeWeapon", &W::ChangeWeapon)
        .op("SlotOne", &W::SlotOne)
        .op("SlotTwo", &W::SlotTwo)
        .op("SlotThree", &W::SlotThree)
        .op("SlotFour", &W::SlotFour)
        .op("IncreaseInventorySize", &W::IncreaseInventorySize)
        .op("FinishedSelection", &W::FinishedSelection);
}

namespace {
// A player without stats deals unscaled damage.
float damageMultiplierOf(const PlayerStats* s) { return s ? s->damageMultiplier : 1.f; }
}  // namespace

// ------------------------------------------------------------------ start-up, every frame

void WeaponController::onCreate() {
    // The HUD's slots are copied on the first frame: their template is read at load.
    world().atLoadEnd(*this, [] { precaptureTemplate("InventoryUISlot"); });
}

void WeaponController::onFirstFrame() {
    // 1.
    stats = getComponent<PlayerStats>();
    // One empty entry per slot, and none for a negative inventorySize. The position in the list
    // fixes the slot: initialWeapons[i] goes to inventory[i].
    inventory.assign(static_cast<std::size_t>(std::max(0, inventorySize)), Ref<WeaponIdentification>());
    currentWeapon = 0;
    canShoot = true;
    if (mainCamera)
        if (auto* pm = getComponent<PlayerMovement>(); pm && pm->normalFOV > 0) mainCamera->fieldOfView = pm->normalFOV;
    CanMelee = true;
    // 2. The HUD's slot images; nothing to fill without a HUD.
    slots.clear();
    if (UIController* hud = UIController::instance.get(); hud && hud->inventoryContainer)
        if (auto slotTemplate = loadTemplate("InventoryUISlot"))
            for (int i = 0; i < inventorySize; ++i) {
                SceneObject* o = instantiate(*slotTemplate, &hud->inventoryContainer->transform());
                UISlot* slot = o ? o->getComponent<UISlot>() : nullptr;
                if (slot) slot->id = i;
                // A missing slot is still added as null, to keep slots[i] beside inventory[i].
                // Without a HUD the list stays empty, hence the size checks before it is indexed.
                slots.emplace_back(slot);
            }
    // 3. Initial weapons. More weapons than slots would be lost: the extra ones are named.
    for (std::size_t i = 0; i < initialWeapons.size(); ++i) {
        const auto& rec = initialWeapons[i];
        if (i >= inventory.size()) {
            log::error(sceneObject().path() + ": WeaponController.initialWeapons[" + std::to_string(i) +
                       "]: no slot for it (inventorySize " + std::to_string(inventorySize) + ")");
            continue;
        }
        if (!rec) continue;
        if (!rec->weaponObject || !weaponHolder) {
            log::error((rec->path.empty() ? std::string("(record)") : rec->path) + ": " + sceneObject().path() +
                       (rec->weaponObject ? ": WeaponController.weaponHolder: not set"
                                          : ": weaponObject: no in-hand template") +
                       "; the weapon cannot be carried");
            continue;
        }
        SceneObject* copy = instantiate(*rec->weaponObject, weaponHolder.get());
        auto* wid = copy ? copy->getComponent<WeaponIdentification>() : nullptr;
        if (!wid) {
            log::error(rec->path + ": " + sceneObject().path() +
                       ": weaponObject: the template carries no WeaponIdentification; the weapon cannot be carried");
            // A copy that cannot enter the inventory would otherwise stay in the holder with
            // nothing to hide or release it.
            if (copy) world().destroy(*copy);
            continue;
        }
        if (!wid->weapon) wid->weapon = rec;
        inventory[i] = wid;
        wid->bulletsLeftInMagazine = rec->magazineSize;
        // The reserve does not include the loaded magazine: 30 rounds and 3 magazines give 30
        // loaded and 90 in reserve. With unlimited magazines DefaultReload does not draw on the
        // reserve, and a figure above 0 keeps checkReload willing.
        wid->totalBullets = rec->limitedMagazines ? rec->magazineSize * rec->totalMagazines : rec->magazineSize;
        wid->magazineSize = rec->magazineSize;
        if (i < slots.size() && slots[i]) {
            slots[i]->weapon = rec;
            slots[i]->GetImage();
        }
        // Slot 0 is selected while the later slots are still empty, so each later copy has to be
        // hidden here rather than by SelectWeapon.
        if (static_cast<int>(i) == currentWeapon) SelectWeapon();
        else copy->setActive(false);
    }
    if (initialWeapons.empty()) return;
    weapon = inventory.empty() || !inventory[0] ? nullptr : inventory[0]->weapon;
    if (weapon && weapon->shootStyle == ShootStyle::Custom) SelectCustomShotMethod();
    else customMethod = nullptr;
}

void WeaponController::onEnable() {
    // The index in the event becomes the attachmentID with which AssignNewAttachment finds the
    // piece to fit.
    attachmentSub_ = UIEvents::onAttachmentUIElementClickedNewAttachment.add(
        [this](Attachment* a, int i) { AssignNewAttachment(a, i); }, this);
}

void WeaponController::onDisable() { UIEvents::onAttachmentUIElementClickedNewAttachment.clear(); }

void WeaponController::onFrame() {
    float dt = Time::deltaTime();
    // HUD feed.
    if (!weapon || !id) {
        UIEvents::disableWeaponUI();
    } else {
        UIEvents::enableWeaponDisplay();
        if (weapon->reloadStyle == ReloadingStyle::Overheat) {
            UIEvents::onHeatRatioChanged(id->heatRatio);
        } else if (!weapon->infiniteBullets) {
            int left = id->bulletsLeftInMagazine;
            // The last two arguments are conditions: an empty magazine without automatic reload,
            // and a low one. With a magazine of 30 the limit is 30 / 3.5 = 8.57, so 1 to 8 rounds
            // count as low.
            UIEvents::onBulletsChanged(left, weapon->limitedMagazines ? id->totalBullets : id->magazineSize,
                                       left == 0 && !autoReload, id->magazineSize / 3.5f > left && left > 0);
        }
        if (Crosshair* c = hudCrosshair(); c && mainCamera) {
            RaycastHit under;
            const Transform& cam = mainCamera->transform();
            // The tag must be on the collider's own object; a tag on its parent does not count
            // here.
            bool enemy = physics::raycast(cam.position(), cam.forward(), under, weapon->bulletRange) && under.collider &&
                         (under.collider->sceneObject().compareTag("Enemy") ||
                          under.collider->sceneObject().compareTag("Critical"));
            c->SpotEnemy(enemy);
        }
    }
    // Aiming field of view.
    aimingOutSpeed = weapon ? aimingSpeed : 2.f;
    if (isAiming && weapon && mainCamera) {
        float fov = id && id->scope && id->scope->aimingFOV > 0 ? id->scope->aimingFOV : weapon->aimingFOV;
        // Each frame closes a share of the remaining gap: speed 10 and a 0.02 s frame close a
        // fifth, so 60 on its way to 40 goes to 56 first. The clamp keeps a long frame from
        // overshooting.
        mainCamera->fieldOfView += (fov - mainCamera->fieldOfView) * mathf::clamp01(aimingSpeed * dt);
    }
    // Fire-input release.
    if (!IM::shooting) holding = false;
    HandleRecoil();
    // Heat.
    if (weapon && id && id->magazineSize != 0 && weapon->reloadStyle == ReloadingStyle::Overheat) {
        // Cooling runs before the cap, so heat that shots pushed above 1 is cut back to 1. At a
        // coolSpeed of 0.5 a ratio of 1 takes 2 seconds to clear.
        if (id->heatRatio > 0) id->heatRatio -= dt * coolSpeed;
        if (id->heatRatio > 1) id->heatRatio = 1;
    }
}

bool WeaponController::weaponUsable() const { return weapon && id && id->canFire(); }

Animator* WeaponController::currentAnimator() const {
    // An index outside the inventory or an empty slot gives null, which callers here take as no
    // animation to play.
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(inventory.size())) return nullptr;
    auto& c = inventory[static_cast<std::size_t>(currentWeapon)];
    return c ? c->sceneObject().getComponentInChildren<Animator>(true) : nullptr;
}

void WeaponController::playClip(const ClipRef& clip, float delay, float pitch) {
    if (!clip) return;
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlaySound(clip, delay, pitch, true, 0);
}

// ------------------------------------------------------------------ trigger pulls

void WeaponController::HandleHitscanProjectileShot() {
    if (!weaponUsable()) return;
    // The walk and run bools are dropped at the pull; WeaponAnimator then keeps them off while the
    // animator is in one of its shot states.
    if (auto* wa = getComponent<WeaponAnimator>()) wa->StopWalkAndRunMotion();
    // 1. One bullet routine per muzzle point.
    for (std::size_t i = 0; i < firePoint.size(); ++i) {
        canShoot = false;
        // Refreshed from the record for each pull; HandleShooting reads this member, not the
        // record, for its loop count.
        bulletsPerFire = weapon->bulletsPerFire;
        // Each routine spends ammo for itself: a magazine weapon with two muzzle points and an
        // ammoCostPerFire of 1 uses 2 rounds per pull.
        startRoutine(HandleShooting());
    }
    // 2.
    if (weapon->timeBetweenShots == 0) playClip(fireSFX, 0, weapon->pitchVariationFiringSFX);
    // 3.
    invoke("CanShoot", fireRate);
}

// Ejects the shells, spends the ammo and then makes one pass per bullet. The ammo is spent once,
// before the loop, so a pull of several bullets costs this routine no more than a pull of one.
Routine WeaponController::HandleShooting() {
    auto rec = weapon;  // the weapon may change while the routine runs
    // 1.
    ShootStyle style = rec->shootStyle;
    // 2. Spent shells, flung to the right and up.
    if (rec->showBulletShells && style != ShootStyle::Melee && rec->bulletGraphics && mainCamera) {
        Transform& cam = mainCamera->transform();
        for (auto& fp : firePoint) {
            if (!fp) continue;
            // Shells leave from the weapon's ejection point if it has one, otherwise from the
            // muzzle; either way there is one per valid entry in firePoint.
            Transform* at = id && id->shellEjectionPoint ? id->shellEjectionPoint.get() : fp.get();
            if (SceneObject* shell = instantiate(*rec->bulletGraphics, at->position(), cam.rotation()))
                if (auto* rb = shell->getComponent<Rigidbody>()) {
                    rb->addTorque(cam.right() * engine::random().range(-15.f, 15.f), ForceMode::Impulse);
                    rb->addForce(cam.right() * 5.f + cam.up() * 5.f, ForceMode::Impulse);
                }
        }
    }
    // 3.
    CallReduceAmmo();
    // 4.
    for (int j = 0; j < bulletsPerFire; ++j) {
        // The routines of a pull share this flag; a pass raises it again if another routine has
        // already cleared it.
        shooting_ = true;
        if (CamShake* cs = CamShake::instance.get()) cs->ShootShake(camShakeAmount);
        if (rec->useProceduralShot && rec->proceduralShotPattern)
            if (ProceduralShot* ps = ProceduralShot::Instance()) ps->Shoot(rec->proceduralShotPattern);
        // The view narrows by a step per bullet: from 60 with a value of 2, three bullets in one
        // frame leave 54. Aiming has its own step.
        if (rec->applyFOVEffectOnShooting && mainCamera)
            mainCamera->fieldOfView -= isAiming ? rec->AimingFOVValueToSubtract : rec->FOVValueToSubtract;
        if (muzzleVFX && mainCamera)
            for (auto& fp : firePoint)
                if (fp) instantiate(*muzzleVFX, fp->position(), mainCamera->transform().rotation(), &mainCamera->transform());
        if (Animator* a = currentAnimator()) a->setTrigger("shooting");
        // With gaps between the bullets each one is heard; a burst without gaps gets a single
        // sound from HandleHitscanProjectileShot.
        if (rec->timeBetweenShots != 0) playClip(fireSFX, 0, rec->pitchVariationFiringSFX);
        ProgressRecoil();
        if (style == ShootStyle::Projectile) {
            // The hand may be emptied during this wait, which is why ProjectileShot tests weapon
            // again.
            co_await seconds(rec->shootDelay);
            ProjectileShot();
        } else if (style == ShootStyle::Hitscan) {
            HitscanShot();
        }
        // A zero gap fires the whole burst in this frame.
        if (rec->timeBetweenShots > 0) co_await seconds(rec->timeBetweenShots);
    }
    // 5.
    shooting_ = false;
}

Crosshair* WeaponController::hudCrosshair() const {
    UIController* hud = UIController::instance.get();
    return hud ? hud->crosshair.get() : nullptr;
}

void WeaponController::resizeHudCrosshair() {
    if (!resizeCrosshair || !weapon) return;
    if (Crosshair* c = hudCrosshair()) c->Resize(weapon->crosshairResize * 100);
}

void WeaponController::HitscanShot() {
    if (!weapon || !mainCamera) return;
    // 1.
    events.OnShoot.invoke();
    resizeHudCrosshair();
    // 2.
    Vector3 d = HolvaneUtilities::GetSpreadDirection(weapon->spreadAmount, *mainCamera);
    Vector3 origin = mainCamera->transform().position();
    // 3.
    if (!physics::raycast(origin, d, hit, static_cast<float>(weapon->bulletRange), hitLayer)) return;
    // Copied because Hit writes its argument into the member hit: an object behind the first would
    // overwrite the point that the tracers need.
    RaycastHit first = hit;
    // The player's multiplier is applied once here; the range and critical factors follow in Hit.
    float dmg = damagePerBullet * damageMultiplierOf(stats.get());
    const Transform* firstT = first.collider ? &first.collider->transform() : nullptr;
    // 4.
    Hit(first.collider ? first.collider->sceneObject().layer() : 0, dmg, first, true);
    // 5. At most one object behind the first. A ray starting on the first collider's
    // surface may report that collider again, so the nearest other one along it counts.
    if (penetrationAmount > 0)
        for (auto& h : physics::raycastAll(first.point, d, penetrationAmount, hitLayer))
            if (h.collider && &h.collider->transform() != firstT) {
                // penetrationDamageReduction works as a factor: 40 damage at 0.6 leaves 24 for the
                // object behind.
                Hit(h.collider->sceneObject().layer(), dmg * weapon->penetrationDamageReduction, h, true);
                break;
            }
    // 6.
    spawnTracers(first.point);
}

void WeaponController::spawnTracers(const Vector3& to) {
    if (!weapon || !weapon->bulletTrail) return;
    for (auto& fp : firePoint) {
        if (!fp) continue;
        if (SceneObject* t = instantiate(*weapon->bulletTrail, fp->position(), fp->rotation()))
            startRoutine(SpawnTrail(t, to));
    }
}

// Moves the tracer along a straight line in about trailTime seconds, whatever the distance: with
// 0.1 s and frames of 0.02 s, t grows by 0.2 a frame. The trail is tested after each wait, since
// something else may have destroyed it meanwhile.
Routine WeaponController::SpawnTrail(Ref<SceneObject> trail, Vector3 hitPoint) {
    auto* tr = trail ? trail->getComponent<TrailRenderer>() : nullptr;
    float trailTime = tr && tr->time > 0 ? tr->time : 0.1f;
    float t = 0;
    Vector3 start = trail->transform().position();
    while (t < 1) {
        if (!trail) co_return;
        trail->transform().setPosition(start + (hitPoint - start) * t);
        t += Time::deltaTime() / trailTime;
        co_await nextFrame();
    }
    if (!trail) co_return;
    // t can step past 1 without the tracer having reached the end, so the exact point is set here.
    // The delayed destroy leaves the streak time to fade.
    trail->transform().setPosition(hitPoint);
    world().destroy(*trail, trailTime);
}

// Tells the OnHit listeners before any damage is dealt, spawns the marks that suit the layer, then
// damages the target if asked to. MeleeAttack passes damageTarget as false, because it deals its
// damage itself.
void WeaponController::Hit(int layer, float damage, const RaycastHit& h, bool damageTarget) {
    // 1. Listeners of OnHit read what was hit from `hit`.
    hit = h;
    events.OnHit.invoke();
    // 2.
    std::string name = world().layerName(layer);
    TemplateRef effect, hole;
    const BulletHoleImpact* holes = weapon ? &weapon->bulletHoleImpact : nullptr;
    // The layer's name picks a pair: the impact effect from this component and the hole from the
    // weapon's record. A layer that is not listed leaves both null and gets no marks.
    if (name == "Grass") effect = effects.grassImpact, hole = holes ? holes->grassImpact : nullptr;
    else if (name == "Metal") effect = effects.metalImpact, hole = holes ? holes->metalImpact : nullptr;
    else if (name == "Mud") effect = effects.mudImpact, hole = holes ? holes->mudImpact : nullptr;
    else if (name == "Wood") effect = effects.woodImpact, hole = holes ? holes->woodImpact : nullptr;
    else if (name == "Enemy") effect = effects.enemyImpact, hole = holes ? holes->enemyImpact : nullptr;
    // 3. The hole stays on what was hit, so it moves with it.
    Quaternion look = Quaternion::lookRotation(h.normal);
    if (effect) instantiate(*effect, h.point, look);
    if (weapon && hole && h.collider) instantiate(*hole, h.point, look, &h.collider->transform());
    // 4.
    if (!damageTarget || !h.collider) return;
    Transform& ct = h.collider->transform();
    float f = GetDistanceDamageReduction(ct) * damage;
    SceneObject& so = h.collider->sceneObject();
    // A tagged part passes the damage to what GatherDamageableParent finds, while an untagged
    // object must carry the damageable itself. At a range factor of 0.5, 40 damage and a
    // criticalDamageMultiplier of 2 make 40 * 0.5 * 2 = 40.
    if (so.compareTag("Critical")) {
        if (IDamageable* d = HolvaneUtilities::GatherDamageableParent(ct))
            d->Damage(f * (weapon ? weapon->criticalDamageMultiplier : 1.f));
    } else if (so.compareTag("BodyShot")) {
        if (IDamageable* d = HolvaneUtilities::GatherDamageableParent(ct)) d->Damage(f);
    } else {
        for (const auto& c : so.components())
            if (auto* d = dynamic_cast<IDamageable*>(c.get())) {
                d->Damage(f);
                break;
            }
    }
}

// Gives full damage up to the set distance, then a share that falls with distance: with 20 set, a
// target 40 away and a multiplier of 1 the factor is 20 / 40 = 0.5. The distance is measured from
// this object, not from the muzzle.
float WeaponController::GetDistanceDamageReduction(const Transform& target) const {
    if (!weapon || !weapon->applyDamageReductionBasedOnDistance) return 1;
    float dist = (target.position() - transform().position()).magnitude();
    if (dist > weapon->minimumDistanceToApplyDamageReduction)
        return weapon->minimumDistanceToApplyDamageReduction / dist * weapon->damageReductionMultiplier;
    return 1;
}

// Aims from the centre of the view but launches from the muzzles, so the bullets are given a
// destination instead of a direction.
void WeaponController::ProjectileShot() {
    if (!weapon || !mainCamera || !weapon->projectile) return;
    // 1.
    events.OnShoot.invoke();
    resizeHudCrosshair();
    // 2.
    Ray ray = mainCamera->viewportPointToRay(Vector2(0.5f, 0.5f));
    RaycastHit aim;
    // Stays in use when the ray meets nothing or meets the player: a point 50 units ahead.
    Vector3 aimPoint = ray.origin + ray.direction * 50.f;
    if (physics::raycast(ray, aim) && aim.collider && !aim.collider->sceneObject().compareTag("Player"))
        aimPoint = aim.point;
    // 3.
    Vector3 d = HolvaneUtilities::GetSpreadDirection(weapon->spreadAmount, *mainCamera);
    // 4.
    for (auto& fp : firePoint) {
        if (!fp) continue;
        SceneObject* o = instantiate(*weapon->projectile, fp->position(), fp->rotation());
        Bullet* b = o ? o->getComponent<Bullet>() : nullptr;
        if (!b) continue;
        if (weapon->explosionOnHit) b->explosionVFX = weapon->explosionVFX;
        b->explosionOnHit = weapon->explosionOnHit;
        b->hurtsPlayer = weapon->hurtsPlayer;
        b->explosionRadius = weapon->explosionRadius;
        b->explosionForce = weapon->explosionForce;
        // The spread is worked out once per shot, so the bullets of all muzzles share one
        // destination.
        b->destination = aimPoint + d;
        b->criticalMultiplier = weapon->criticalDamageMultiplier;
        b->player = &transform();
        b->speed = weapon->speed;
        // Gravity does not pull a kinematic body, so a weapon without projectile gravity gets one.
        if (auto* rb = o->getComponent<Rigidbody>()) rb->isKinematic = !weapon->projectileUsesGravity;
        b->damage = damagePerBullet * damageMultiplierOf(stats.get());
        b->duration = weapon->bulletDuration;
    }
}

void WeaponController::HandleMeleeShot() {
    if (!weaponUsable()) return;
    if (auto* wa = getComponent<WeaponAnimator>()) wa->StopWalkAndRunMotion();
    startRoutine(MeleeShot());
}

// canShoot goes down at the pull and comes back attackRate seconds after the blow: a hitDelay of
// 0.2 and an attackRate of 0.5 make about 0.7 s between swings. The record is held for the whole
// routine, as the weapon may change during the wait.
Routine WeaponController::MeleeShot() {
    auto rec = weapon;
    // 1.
    canShoot = false;
    if (rec->applyFOVEffectOnShooting && mainCamera) mainCamera->fieldOfView -= rec->FOVValueToSubtract;
    // 2.
    if (Animator* a = currentAnimator()) a->setTrigger("shooting");
    playClip(fireSFX, 0, rec->pitchVariationFiringSFX);
    // 3.
    co_await seconds(rec->hitDelay);
    // 4.
    MeleeAttack(rec->attackRange, rec->damagePerHit);
    if (CamShake* cs = CamShake::instance.get()) cs->ShootShake(rec->camShakeAmount);
    invoke("CanShoot", rec->attackRate);
}

void WeaponController::MeleeAttack(float range, float damage) {
    if (!mainCamera) return;
    // 1.
    events.OnShoot.invoke();
    // 2.
    Transform& cam = mainCamera->transform();
    Vector3 fwd = cam.parent() ? cam.parent()->forward() : cam.forward();
    // The sphere is centred half the range ahead and has the full range as its radius: for a range
    // of 2 it reaches 3 units ahead and 1 behind.
    auto cols = physics::overlapSphere(transform().position() + fwd * (range * 0.5f), range, hitLayer);
    // 3. One target per swing.
    float dmg = damage * damageMultiplierOf(stats.get());
    // Colliders are tried in the order the query returns them, and the first that yields a
    // damageable takes the whole blow. A tagged part that yields none is passed over. Critical
    // parts take no extra damage here.
    for (Collider* c : cols) {
        SceneObject& so = c->sceneObject();
        if (so.compareTag("Critical") || so.compareTag("BodyShot")) {
            if (IDamageable* d = HolvaneUtilities::GatherDamageableParent(c->transform())) {
                d->Damage(dmg);
                break;
            }
            continue;
        }
        IDamageable* own = nullptr;
        for (const auto& comp : so.components())
            if ((own = dynamic_cast<IDamageable*>(comp.get()))) break;
        // The player's own body is damageable too; a swing never cuts the one who swings it.
        if (own && &so != &sceneObject()) {
            own->Damage(dmg);
            break;
        }
    }
    // 4. Surface effects only.
    RaycastHit h;
    // The blow has been dealt above; this ray only looks for a surface straight ahead to mark.
    // OnHit still fires for it.
    if (physics::raycast(cam.position(), cam.forward(), h, range, hitLayer) && h.collider)
        Hit(h.collider->sceneObject().layer(), 0, h, false);
}

// Shuts out a further swing until ReEnableMelee and schedules the blow after meleeDelay;
// MeleeState calls FinishMelee when its time is up. CanMelee is the cooldown flag, while canMelee
// is a separate setting that these methods leave alone.
void WeaponController::SecondaryMeleeAttack() {
    CanMelee = false;
    if (holsterMotionObject) HolvaneUtilities::PlayAnim("hit", *holsterMotionObject);
    if (meleeObject) meleeObject->setActive(true);
    invoke("Melee", meleeDelay);
}

void WeaponController::Melee() {
    MeleeAttack(meleeRange, meleeAttackDamage);
    if (CamShake* cs = CamShake::instance.get()) cs->ShootShake(meleeCamShakeAmount);
}

void WeaponController::FinishMelee() {
    if (holsterMotionObject) HolvaneUtilities::PlayAnim("finished", *holsterMotionObject);
    if (meleeObject) meleeObject->setActive(false);
    // The cooldown counts from the end of the swing: after 0.7 s of swing and 0.3 s here, the next
    // one is possible about 1 s after the first began.
    invoke("ReEnableMelee", reEnableMeleeAfterAction);
}

void WeaponController::ReEnableMelee() { CanMelee = true; }

void WeaponController::CanShoot() { canShoot = true; }

void WeaponController::CustomShot() {
    if (!weaponUsable()) return;
    // A continuous weapon keeps canShoot up, so the next accepted fire input may call this again
    // without a pause; other weapons wait fireRate seconds. No ammo is spent here.
    if (!weapon->continuousFire) {
        canShoot = false;
        invoke("CanShoot", fireRate);
    }
    if (customMethod) customMethod->invoke();
}

void WeaponController::SelectCustomShotMethod() {
    for (auto& cs : customShot)
        if (cs.weapon && cs.weapon == weapon) {
            // Points into the customShot list, so that list must not be resized while a custom
            // weapon is in hand.
            customMethod = &cs.OnShoot;
            return;
        }
    log::error(
        "Appropriate weapon scriptable object not found in the custom shot array (under the events tab). Please, "
        "configure the weapon scriptable object and the suitable method to fix this error");
}

// ------------------------------------------------------------------ recoil

void WeaponController::ProgressRecoil() {
    // Each bullet moves the recoil curves on by one share of the magazine: with 30 rounds, 15
    // bullets reach 0.5. The size test also keeps the division below away from 0.
    if (!weapon || !weapon->applyRecoil || weapon->magazineSize <= 0) return;
    evaluationProgress += 1.f / weapon->magazineSize;
    evaluationProgressX += 1.f / weapon->magazineSize;
}

// Eases the camera pivot toward a kick while the fire input is held and back to level otherwise.
// Without a pivot there is no recoil.
void WeaponController::HandleRecoil() {
    if (!cameraPivot) return;
    float dt = Time::deltaTime();
    Transform& p = *cameraPivot;
    if (!weapon || !weapon->applyRecoil) {
        // The pivot also returns when the weapon has no recoil or the hand is empty, so a tilt
        // left by the previous weapon fades.
        p.setLocalRotation(Quaternion::lerp(p.localRotation(), Quaternion::identity(), dt * 3));
        return;
    }
    // 1.
    if (!IM::shooting || reloading || !PlayerStats::Controllable) {
        p.setLocalRotation(
            Quaternion::lerp(p.localRotation(), Quaternion::identity(), weapon->recoilRelaxSpeed * 3 * dt));
        // The next burst starts again at the beginning of both curves.
        evaluationProgress = evaluationProgressX = 0;
        return;
    }
    // 2.
    bool aimed = weapon->applyDifferentRecoilOnAiming && isAiming;
    float ax = aimed ? weapon->xRecoilAmountOnAiming : weapon->xRecoilAmount;
    float ay = aimed ? weapon->yRecoilAmountOnAiming : weapon->yRecoilAmount;
    // Vertical recoil turns about x and horizontal about y, both negated: an amount of 2 and a
    // curve value of 0.5 ask for -1 degree.
    Vector3 target(-ay * weapon->recoilY.evaluate(evaluationProgress),
                   -ax * weapon->recoilX.evaluate(evaluationProgressX), 0);
    p.setLocalRotation(Quaternion::lerp(p.localRotation(), Quaternion::euler(target), dt * 10));
}

// ------------------------------------------------------------------ aiming

void WeaponController::Aim() {
    if (!weapon || !weaponHolder) return;
    float dt = Time::deltaTime();
    // 1.
    if (!isAiming) events.OnAim.invoke();
    // Set after the test above, so OnAim fires once when the aim goes up, while OnAiming below
    // fires on every call.
    isAiming = true;
    if (weapon->applyBulletSpread) spread = weapon->aimSpreadAmount;
    // 2.
    events.OnAiming.invoke();
    // 3.
    Transform& h = *weaponHolder;
    // aimPos and aimRot come from the scope or the record, as GetAttachmentsModifiers left them
    // when the weapon was last drawn.
    h.setLocalPosition(h.localPosition() + (aimPos - h.localPosition()) * mathf::clamp01(aimingSpeed * dt));
    h.setLocalRotation(Quaternion::lerp(h.localRotation(), Quaternion::euler(aimRot), aimingSpeed * dt));
}

// Called repeatedly while there is no aim, not just at its end, because the holder needs many
// calls to ease back. OnStopAim still fires only on the call that finds isAiming set. The holder's
// rest pose is zero position and no rotation.
void WeaponController::StopAim() {
    float dt = Time::deltaTime();
    // 1.
    if (weapon && weapon->applyBulletSpread) spread = weapon->spreadAmount;
    if (isAiming) events.OnStopAim.invoke();
    isAiming = false;
    // 2.
    if (!weaponHolder) return;
    Transform& h = *weaponHolder;
    h.setLocalPosition(h.localPosition() + (Vector3() - h.localPosition()) * mathf::clamp01(aimingOutSpeed * dt));
    h.setLocalRotation(Quaternion::lerp(h.localRotation(), Quaternion::identity(), aimingOutSpeed * dt));
}

// ------------------------------------------------------------------ inventory

// The weapon-change actions of the shipped action asset, looked up once per asset.
bool WeaponController::actionPressed(int which) {
    auto& acts = IM::inputActions;
    if (!acts || !acts->asset) return false;
    // Another asset makes the cached actions stale, so all six are looked up again. One that
    // findAction does not find reads as not pressed.
    if (acts->asset != actionsAsset_) {
        actionsAsset_ = acts->asset;
        static const char* names[6] = {"NextWeapon", "PreviousWeapon", "Weapon1", "Weapon2", "Weapon3", "Weapon4"};
        for (int i = 0; i < 6; ++i) actions_[i] = actionsAsset_->findAction(names[i]);
    }
    // which must lie between 0 and 5 and follows the order of the names above.
    return actions_[which] && actions_[which]->wasPressedThisFrame();
}

void WeaponController::selectSlot(int slot) {
    // Set first, because SelectWeapon takes the slot from this field.
    currentWeapon = slot;
    SelectWeapon();
}

void WeaponController::HandleInventory() {
    // 1.
    if (IM::reloading) return;
    // 2. The wheel gives one notch per frame; a held bumper would give one every frame,
    // so a change counts when the value leaves zero.
    float scroll = IM::scrolling;
    bool fresh = scroll != 0 && lastScroll_ == 0;
    lastScroll_ = scroll;
    int target = -1;
    bool anyTarget = false;
    // Positive scrolling leads to higher slots. At either end the target falls outside the range
    // and is dropped, not wrapped, and the number keys below still get their turn.
    if ((fresh && scroll > 0) || IM::previousweapon || actionPressed(0)) target = currentWeapon + 1, anyTarget = true;
    else if ((fresh && scroll < 0) || IM::nextweapon || actionPressed(1)) target = currentWeapon - 1, anyTarget = true;
    if (anyTarget && target >= 0 && target < inventorySize) {
        selectSlot(target);
        return;
    }
    // 3. Number keys, the first pressed wins.
    for (int n = 0; n < 4; ++n)
        if (actionPressed(2 + n)) {
            // Choosing the slot already in hand does nothing, so the weapon is not drawn a second
            // time.
            if (n != currentWeapon && n < inventorySize) selectSlot(n);
            return;
        }
}

// Locks the fire, hides every carried weapon, then lets UnHolster show and bind the current one.
// An empty slot leaves weapon and id null and canShoot false, as UnHolster is skipped. A CanShoot
// still pending from the last weapon is cancelled, so it cannot end the new weapon's lock early.
void WeaponController::SelectWeapon() {
    // 1.
    canShoot = false;
    if (Crosshair* c = hudCrosshair()) c->SpotEnemy(false);
    selectingWeapon = true;
    events.OnInventorySlotChanged.invoke();
    // 2.
    weapon = nullptr;
    for (auto& c : inventory) {
        if (!c) continue;
        c->sceneObject().setActive(false);
        if (auto* a = c->sceneObject().getComponentInChildren<Animator>(true)) a->setEnabled(false);
    }
    if (currentWeapon >= 0 && currentWeapon < static_cast<int>(inventory.size()) &&
        inventory[static_cast<std::size_t>(currentWeapon)]) {
        auto& c = inventory[static_cast<std::size_t>(currentWeapon)];
        weapon = c->weapon;
        if (auto* a = c->sceneObject().getComponentInChildren<Animator>(true)) a->setEnabled(true);
        UnHolster(&c->sceneObject(), true);
    } else {
        id = nullptr;
    }
    // 3.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        UISlot* slot = slots[i].get();
        if (!slot) continue;
        slot->weapon = i < inventory.size() && inventory[i] ? inventory[i]->weapon : nullptr;
        bool current = static_cast<int>(i) == currentWeapon;
        // Scaled from initScale rather than from the present scale, so repeated selections do not
        // compound.
        slot->transform().setLocalScale(current ? slot->initScale * 1.2f : slot->initScale);
        if (auto* img = slot->getComponent<Image>()) img->color.a = current ? 1.f : 0.2f;
    }
    // 4.
    cancelInvoke("CanShoot");
    events.OnEquipWeapon.invoke();
}

// Makes a model the active weapon and rebuilds what depends on it. AssignNewAttachment calls it
// for the weapon already in hand, without the draw animation, to refresh the figures. canShoot
// goes up at once, but after SelectWeapon the flag selectingWeapon still holds the fire back for
// 0.5 s.
void WeaponController::UnHolster(SceneObject* weaponObj, bool playAnim) {
    if (!weaponObj) return;
    // 1.
    canShoot = true;
    weaponObj->setActive(true);
    id = weaponObj->getComponent<WeaponIdentification>();
    if (!id) return;
    // SelectWeapon has normally set weapon by now; this fills it in from the model when it is
    // still null.
    if (!weapon) weapon = id->weapon;
    if (!weapon) return;
    id->canFire();  // names what is wrong with the record once, when it first comes to hand
    // 2.
    switch (weapon->shootStyle) {
        case ShootStyle::Hitscan:
        // Both styles share one handler; HandleShooting tells them apart for each bullet.
        case ShootStyle::Projectile: performShootStyle = &WeaponController::HandleHitscanProjectileShot; break;
        case ShootStyle::Melee: performShootStyle = &WeaponController::HandleMeleeShot; break;
        case ShootStyle::Custom: performShootStyle = &WeaponController::CustomShot; break;
    }
    // 3.
    if (auto* a = weaponObj->getComponentInChildren<Animator>(true)) a->setEnabled(true);
    if (playAnim)
        if (Animator* a = currentAnimator()) a->setTrigger("unholster");
    // 4.
    if (SoundManager* sm = SoundManager::Instance.get(); sm && weapon->audioSFX.unholster)
        sm->PlaySound(weapon->audioSFX.unholster, 0.1f, 0, true, 0);
    // 5.
    invoke("FinishedSelection", 0.5f);
    // 6.
    if (weapon->shootStyle == ShootStyle::Custom) SelectCustomShotMethod();
    else customMethod = nullptr;
    // 7.
    if (auto* wa = getComponent<WeaponAnimator>()) wa->StopWalkAndRunMotion();
    // Needs weapon and id, both settled above. It fills fireRate, reloadTime and the other working
    // figures that shots and reloads read in place of the record's.
    GetAttachmentsModifiers();
    // 8.
    if (weapon->reloadStyle == ReloadingStyle::Overheat) {
        // reload and reduceAmmo are set as a pair: heat raised by shots has to be waited out, and
        // rounds spent have to be refilled.
        reload = &WeaponController::OverheatReload;
        reduceAmmo = &WeaponController::ReduceOverheatAmmo;
        coolSpeed = weapon->coolSpeed;
    } else {
        reload = &WeaponController::DefaultReload;
        reduceAmmo = &WeaponController::ReduceDefaultAmmo;
    }
    // 9.
    firePoint = id->FirePoint;
    // 10.
    if (weapon->infiniteBullets || weapon->reloadStyle == ReloadingStyle::Overheat)
        UIEvents::onDetectReloadMethod(false, !weapon->infiniteBullets);
    else
        UIEvents::onDetectReloadMethod(true, false);
    // Sent after the choice above, so for a melee weapon this call has the last word.
    if (weapon->shootStyle == ShootStyle::Melee) UIEvents::onDetectReloadMethod(false, false);
    // 11.
    UIEvents::setWeaponDisplay(weapon.get());
}

void WeaponController::GetAttachmentsModifiers() {
    if (!weapon || !id) return;
    WeaponIdentification& c = *id;
    // 1.
    fireSFX = c.barrel ? c.barrel->supressedFireSFX : weapon->audioSFX.firing;
    // 2.
    if (c.scope && c.scope.get() != c.defaultAttachments.defaultScope.get()) {
        // A fitted scope brings its own aiming pose unless it is the weapon's default one, for
        // which the record's pose holds.
        aimPos = c.scope->aimingPosition;
        aimRot = c.scope->aimingRotation;
    } else {
        aimPos = weapon->aimingPosition;
        aimRot = weapon->aimingRotation;
    }
    // 3.
    muzzleVFX = c.barrel && c.barrel->uniqueMuzzleFlashVFX && weapon->muzzleVFX ? c.barrel->uniqueMuzzleFlashVFX
                                                                               : weapon->muzzleVFX;
    // 4.
    reloadTime = weapon->reloadTime;
    // The figures start again from the record on every call, so refitting cannot pile up.
    aimingSpeed = weapon->aimingSpeed;
    fireRate = weapon->fireRate;
    damagePerBullet = weapon->damagePerBullet;
    camShakeAmount = weapon->camShakeAmount;
    penetrationAmount = weapon->penetrationAmount;
    // 5. Percentages of the record's base, added, never compounded.
    Attachment* fitted[7] = {c.barrel.get(), c.scope.get(),      c.stock.get(), c.grip.get(),
                             c.magazine.get(), c.flashlight.get(), c.laser.get()};
    for (Attachment* a : fitted) {
        if (!a) continue;
        // A reload time of 2 with two attachments of -0.1 becomes 2 - 0.2 - 0.2 = 1.6, not 1.62.
        // Negative values shorten reloadTime and fireRate, since both are times to wait.
        reloadTime += weapon->reloadTime * a->reloadSpeedIncrease;
        aimingSpeed += weapon->aimingSpeed * a->aimSpeedIncrease;
        fireRate += weapon->fireRate * a->fireRateIncrease;
        damagePerBullet += weapon->damagePerBullet * a->damageIncrease;
        camShakeAmount += weapon->camShakeAmount * a->cameraShakeMultiplier;
        penetrationAmount += weapon->penetrationAmount * a->penetrationIncrease;
    }
}

// attachment only tells the kind; the piece to fit is entry attachmentID of the weapon's
// compatible list for that kind. An index outside the list changes nothing. UnHolster runs
// afterwards in either case, which brings the working figures up to date.
void WeaponController::AssignNewAttachment(Attachment* attachment, int attachmentID) {
    auto* c = currentWeapon >= 0 && currentWeapon < static_cast<int>(inventory.size())
                  ? inventory[static_cast<std::size_t>(currentWeapon)].get()
                  : nullptr;
    if (!c) return;
    // 1.
    if (attachment) {
        auto pick = [&](auto& list, auto& fitted, auto& fallback) {
            if (attachmentID < 0 || attachmentID >= static_cast<int>(list.size())) return;
            auto* next = list[static_cast<std::size_t>(attachmentID)].get();
            SwapAttachment(fitted.get(), next, fallback.get());
            fitted = next;
        };
        auto& ca = c->compatibleAttachments;
        auto& da = c->defaultAttachments;
        if (dynamic_cast<Barrel*>(attachment)) pick(ca.barrels, c->barrel, da.defaultBarrel);
        else if (dynamic_cast<Scope*>(attachment)) pick(ca.scopes, c->scope, da.defaultScope);
        else if (dynamic_cast<Stock*>(attachment)) pick(ca.stocks, c->stock, da.defaultStock);
        else if (dynamic_cast<Grip*>(attachment)) pick(ca.grips, c->grip, da.defaultGrip);
        else if (dynamic_cast<Magazine*>(attachment)) {
            pick(ca.magazines, c->magazine, da.defaultMagazine);
            // Must follow the pick, so that it works with the newly fitted magazine.
            c->GetMagazineSize();
        } else if (dynamic_cast<Flashlight*>(attachment)) pick(ca.flashlights, c->flashlight, da.defaultFlashlight);
        else if (dynamic_cast<Laser*>(attachment)) pick(ca.lasers, c->laser, da.defaultLaser);
    }
    // 2.
    UnHolster(&c->sceneObject(), false);
}

// Dropping a replaced attachment into the world is the interaction manager's, which
// arrives with the pick-ups; until then a replaced attachment is only hidden.
void WeaponController::SwapAttachment(Attachment* current, Attachment* next, Attachment*) {
    if (current) current->sceneObject().setActive(false);
    // Shown after the other is hidden: when both are the same piece it ends up visible.
    if (next) next->sceneObject().setActive(true);
}

void WeaponController::ReleaseCurrentWeapon() {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(inventory.size())) return;
    auto& c = inventory[static_cast<std::size_t>(currentWeapon)];
    if (c) world().destroy(c->sceneObject());
    // c refers to the inventory entry itself, so this empties the slot. weapon and id are cleared
    // with it, as other methods take them for the weapon in hand.
    c = nullptr;
    weapon = nullptr;
    id = nullptr;
    if (currentWeapon < static_cast<int>(slots.size()))
        if (UISlot* slot = slots[static_cast<std::size_t>(currentWeapon)].get()) {
            slot->weapon = nullptr;
            slot->GetImage();
        }
}

void WeaponController::ChangeWeapon(int offset) {
    int t = currentWeapon + offset;
    // Stepping past either end is ignored: from slot 0 an offset of -1 leaves the weapon as it is.
    if (offset != 0 && t >= 0 && t < inventorySize) selectSlot(t);
}
void WeaponController::SlotOne() {
    if (currentWeapon != 0 && 0 < inventorySize) selectSlot(0);
}
void WeaponController::SlotTwo() {
    if (currentWeapon != 1 && 1 < inventorySize) selectSlot(1);
}
void WeaponController::SlotThree() {
    if (currentWeapon != 2 && 2 < inventorySize) selectSlot(2);
}
void WeaponController::SlotFour() {
    if (currentWeapon != 3 && 3 < inventorySize) selectSlot(3);
}

// Called 0.5 s after a draw; until then checkFire refuses to shoot.
void WeaponController::FinishedSelection() { selectingWeapon = false; }

// ------------------------------------------------------------------ reloading, heat

void WeaponController::StartReload() {
    // reload is bound by UnHolster, so before the first draw there is nothing to start.
    if (reload && weapon) startRoutine((this->*reload)());
}

// Called from the shooting routine: GCC's coroutine frames mishandle a call through a
// member pointer made inside the routine (the sanitizer sees a null object), so the call
// is made from an ordinary function.
void WeaponController::CallReduceAmmo() {
    if (reduceAmmo) (this->*reduceAmmo)();
}

void WeaponController::ReduceDefaultAmmo() {
    if (weapon && id && !weapon->infiniteBullets) id->bulletsLeftInMagazine -= weapon->ammoCostPerFire;
}

void WeaponController::ReduceOverheatAmmo() {
    // With a magazineSize of 20 each call adds 0.05, so 20 calls without cooling reach 1. The
    // rounds are left untouched, so checkFire's test on the magazine is not affected by overheat
    // shots.
    if (id && id->magazineSize > 0) id->heatRatio += 1.f / id->magazineSize;
}

// Keeps the record and the weapon in locals, so the rounds go to the weapon whose reload was
// started even if another one is drawn during the wait.
Routine WeaponController::DefaultReload() {
    auto rec = weapon;
    Ref<WeaponIdentification> copy = id;
    if (!rec || !copy) co_return;
    // 1.
    events.OnReload.invoke();
    bool empty = copy->bulletsLeftInMagazine <= 0;
    if (SoundManager* sm = SoundManager::Instance.get()) {
        const ClipRef& clip = empty ? rec->audioSFX.emptyMagReload : rec->audioSFX.reload;
        if (clip) sm->PlaySound(clip, 0.1f, 0, true, 0);
    }
    // Raised before the first wait, because WeaponReloadState leaves as soon as it reads false.
    reloading = true;
    co_await seconds(0.001f);
    // 2.
    if (Animator* a = currentAnimator()) a->setTrigger("reloading");
    co_await seconds(reloadTime);
    // 3.
    events.OnFinishReload.invoke();
    // Lowered before copy is tested: if the weapon was destroyed meanwhile, the flags must still
    // be reset.
    reloading = false;
    canShoot = true;
    if (!copy) co_return;
    int size = copy->magazineSize;
    if (!rec->limitedMagazines) {
        copy->bulletsLeftInMagazine = size;
    } else {
        // Moves what is missing or what is left, whichever is less: 12 of 30 loaded with 10 in
        // reserve moves 10, giving 22 loaded and 0 in reserve.
        int moved = std::min(size - copy->bulletsLeftInMagazine, copy->totalBullets);
        copy->bulletsLeftInMagazine += moved;
        copy->totalBullets -= moved;
    }
}

// Holds the fire back through canShoot while onFrame cools the weapon down to the record's limit.
Routine WeaponController::OverheatReload() {
    Ref<WeaponIdentification> copy = id;
    if (!copy || !weapon) co_return;
    canShoot = false;
    // The last shot's pending CanShoot would otherwise lift the block before the weapon has
    // cooled.
    cancelInvoke("CanShoot");
    float cooled = weapon->cooledPercentageAfterOverheat;
    // Captured by value, so the test keeps watching this weapon if another is drawn. With a limit
    // of 0.3 the wait ends once the ratio is 0.3 or less; a destroyed weapon ends it too.
    auto cooledDown = [copy, cooled] { return !copy || copy->heatRatio <= cooled; };
    co_await until(cooledDown);
    events.OnFinishReload.invoke();
    reloading = false;
    canShoot = true;
}

// ------------------------------------------------------------------ flashlight, inspection

void WeaponController::ToggleFlashLight() {
    if (!id || !id->flashlight) return;
    Flashlight& f = *id->flashlight;
    // The light object's own active flag serves as the state, so there is no separate flag to keep
    // in step. A missing light source counts as off.
    bool a = f.lightSource && f.lightSource->sceneObject().activeSelf();
    f.EnableFlashLight(!a);
    f.CheckIfCanTurnOn(!a);
    if (SoundManager* sm = SoundManager::Instance.get()) {
        const ClipRef& clip = a ? f.turnOffSFX : f.turnOnSFX;
        if (clip) sm->PlaySound(clip, 0, 0, true, 0);
    }
}

void WeaponController::InitializeInspection() {
    if (Animator* a = currentAnimator()) a->setTrigger("inspect");
}

void WeaponController::DisableInspection() {
    // WeaponInspectState calls this on exit, whatever ended the inspection, to match the trigger
    // sent by InitializeInspection.
    if (Animator* a = currentAnimator()) a->setTrigger("finishedInspect");
}

}  // namespace holvane
