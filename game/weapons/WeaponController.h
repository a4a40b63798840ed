#pragma once
// The kit's weapon controller, on the player's object: the inventory of carried copies,
// equipping, aiming, reloading and cooling, and the trigger pulls the weapon states ask
// for (bullets, projectiles, melee hits), their hits, damage and the camera recoil.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "game/weapons/Weapon_SO.h"

namespace engine {
class Camera;
class Animator;
class InputAction;
class InputActionAsset;
}  // namespace engine

namespace holvane {

class PlayerStats;
class WeaponIdentification;
class Attachment;
class Crosshair;
class UISlot;

class WeaponController : public engine::Behaviour {
    NL_CLASS(WeaponController, engine::Behaviour)
public:
    struct Effects {
        NL_RECORD(Effects)
        TemplateRef grassImpact, metalImpact, mudImpact, woodImpact, enemyImpact;
    };
    struct Events {
        NL_RECORD(Events)
        engine::Event OnShoot, OnReload, OnFinishReload, OnAim, OnAiming, OnStopAim, OnHit, OnInventorySlotChanged,
            OnEquipWeapon;
    };
    struct CustomShotMethods {
        NL_RECORD(CustomShotMethods)
        std::shared_ptr<Weapon_SO> weapon;
        engine::Event OnShoot;
    };

    // ---- Firing
    // The held weapon's record; empty when nothing is held. Movement reads its
    // "weightMultiplier", "setMovementSpeedWhileAiming", "movementSpeedWhileAiming" and
    // "bulletRange" fields by name.
    std::shared_ptr<Weapon_SO> weapon;
    engine::Ref<WeaponIdentification> id;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> cameraPivot;  // recoil drives its local rotation
    std::vector<engine::Ref<engine::Transform>> firePoint;
    int hitLayer = 0;  // layer mask: what shots, melee and the crouch ceiling test hit
    bool resizeCrosshair = false;
    Effects effects;
    Events events;
    std::vector<CustomShotMethods> customShot;
    engine::Event* customMethod = nullptr;
    int bulletsPerFire = 0;
    bool canShoot = false;
    engine::RaycastHit hit;
    float damagePerBullet = 0, penetrationAmount = 0, camShakeAmount = 0, fireRate = 0;
    ClipRef fireSFX;
    TemplateRef muzzleVFX;
    float evaluationProgress = 0, evaluationProgressX = 0;
    bool canMelee = false;
    bool CanMelee = true;
    engine::Ref<engine::SceneObject> meleeObject;
    engine::Ref<engine::Animator> holsterMotionObject;
    float meleeDuration = 0, meleeDelay = 0, reEnableMeleeAfterAction = 0;
    float meleeAttackDamage = 0, meleeRange = 0, meleeCamShakeAmount = 0;

    // ---- Inventory, aiming, reloading
    std::vector<std::shared_ptr<Weapon_SO>> weapons;
    std::vector<std::shared_ptr<Weapon_SO>> initialWeapons;
    std::vector<engine::Ref<WeaponIdentification>> inventory;
    engine::Ref<engine::Transform> weaponHolder;
    int inventorySize = 0;
    int currentWeapon = 0;
    bool isAiming = false;
    engine::Vector3 aimPos, aimRot;
    bool autoReload = false;
    float reloadTime = 0, coolSpeed = 0;
    bool alternateAiming = false;  // aim as a toggle
    bool removeCrosshairOnAiming = false;
    float spread = 0;
    AudioClips audioSFX;  // declared for scene data; the record's clips are played
    engine::Ref<PlayerStats> stats;
    bool holding = false;
    float aimingSpeed = 0, aimingOutSpeed = 0;
    bool selectingWeapon = false;
    std::vector<engine::Ref<UISlot>> slots;  // the HUD's inventory strip

    bool shooting() const { return shooting_; }
    bool Reloading() const { return reloading; }
    bool reloading = false;

    // Bound by UnHolster from the record.
    using ShotFn = void (WeaponController::*)();
    using ReloadFn = engine::Routine (WeaponController::*)();
    ShotFn performShootStyle = nullptr;
    ShotFn reduceAmmo = nullptr;
    void CallReduceAmmo();
    ReloadFn reload = nullptr;

    void onCreate() override;
    void onFirstFrame() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    // Trigger pulls.
    void HandleHitscanProjectileShot();
    void HandleMeleeShot();
    void CustomShot();
    void HitscanShot();
    void ProjectileShot();
    void Hit(int layer, float damage, const engine::RaycastHit& h, bool damageTarget);
    void MeleeAttack(float attackRange, float damage);
    void SecondaryMeleeAttack();
    void Melee();
    void FinishMelee();
    void ReEnableMelee();
    float GetDistanceDamageReduction(const engine::Transform& target) const;
    void CanShoot();
    void SelectCustomShotMethod();
    void ProgressRecoil();
    void HandleRecoil();

    // Inventory and aiming.
    void StartReload();
    void Aim();
    void StopAim();
    void HandleInventory();
    void SelectWeapon();
    void UnHolster(engine::SceneObject* weaponObj, bool playAnim);
    void AssignNewAttachment(Attachment* attachment, int attachmentID);
    void ReleaseCurrentWeapon();
    void ToggleFlashLight();
    void InitializeInspection();
    void DisableInspection();
    void ChangeWeapon(int offset);
    void SlotOne();
    void SlotTwo();
    void SlotThree();
    void SlotFour();
    void IncreaseInventorySize() {}
    void FinishedSelection();
    engine::Routine DefaultReload();
    engine::Routine OverheatReload();
    void ReduceDefaultAmmo();
    void ReduceOverheatAmmo();

    // The animation controller of the copy in the current slot; null without one.
    engine::Animator* currentAnimator() const;
    // The held copy can fire: a record, a muzzle and sane numbers (see WeaponIdentification).
    bool weaponUsable() const;
    // One tracer per muzzle point of the held weapon toward `to` (the record's tracer).
    void spawnTracers(const engine::Vector3& to);

private:
    Crosshair* hudCrosshair() const;
    void resizeHudCrosshair();
    engine::Routine HandleShooting();
    engine::Routine MeleeShot();
    engine::Routine SpawnTrail(engine::Ref<engine::SceneObject> trail, engine::Vector3 hitPoint);
    void GetAttachmentsModifiers();
    void SwapAttachment(Attachment* current, Attachment* next, Attachment* fallback);
    void playClip(const ClipRef& clip, float delay, float pitch);
    bool actionPressed(int which);
    void selectSlot(int slot);

    bool shooting_ = false;
    float lastScroll_ = 0;
    int attachmentSub_ = 0;
    std::shared_ptr<engine::InputActionAsset> actionsAsset_;
    engine::InputAction* actions_[6] = {};  // NextWeapon, PreviousWeapon, Weapon1..Weapon4
};

}  // namespace holvane
