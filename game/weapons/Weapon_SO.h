#pragma once
// The kit's weapon records: one stored `Weapon_SO` per weapon kind, shared by every copy,
// and the small plain records it is made of. Nothing at run time writes to them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class AudioClip;
class Sprite;
class Template;
}  // namespace engine

namespace holvane {

enum class ShootStyle { Hitscan = 0, Projectile = 1, Melee = 2, Custom = 3 };
enum class ShootingMethod { Press = 0, PressAndHold = 1, HoldAndRelease = 2, HoldUntilReady = 3 };
enum class ReloadingStyle { defaultReload = 0, Overheat = 1 };

using ClipRef = std::shared_ptr<engine::AudioClip>;
using TemplateRef = std::shared_ptr<engine::Template>;

struct AudioClips {
    NL_RECORD(AudioClips)
    ClipRef firing, holster, unholster, reload, emptyMagReload, emptyMagShoot;
};

// Bullet holes by surface; the hit routine never reads the default and ground ones.
struct BulletHoleImpact {
    NL_RECORD(BulletHoleImpact)
    TemplateRef defaultImpact, groundIMpact, grassImpact, enemyImpact, metalImpact, mudImpact, woodImpact;
};

struct ProceduralTranslation {
    NL_RECORD(ProceduralTranslation)
    engine::AnimationCurve xTranslation, yTranslation, zTranslation;
};

struct ProceduralRotation {
    NL_RECORD(ProceduralRotation)
    engine::AnimationCurve xRotation, yRotation, zRotation;
};

// The kick pattern played on each bullet by the weapon motion.
class ProceduralShot_SO : public engine::Asset {
    NL_CLASS(ProceduralShot_SO, engine::Asset)
public:
    float playSpeed = 0;
    ProceduralTranslation translation;
    engine::Vector3 translationDistance;
    float aimingTranslationMultiplier = 0;
    ProceduralRotation rotation;
    engine::Vector3 rotationDistance;
    float aimingRotationMultiplier = 0;
};

class AttachmentIdentifier_SO : public engine::Asset {
    NL_CLASS(AttachmentIdentifier_SO, engine::Asset)
public:
    std::string attachmentName;
    std::shared_ptr<engine::Sprite> attachmentIcon;
    TemplateRef pickUpGraphics;
};

class Weapon_SO : public engine::Asset {
    NL_CLASS(Weapon_SO, engine::Asset)
public:
    TemplateRef weaponObject;  // carries a WeaponIdentification
    std::string _name;
    TemplateRef pickUpGraphics;
    std::shared_ptr<engine::Sprite> icon;
    ShootStyle shootStyle = ShootStyle::Hitscan;
    ShootingMethod shootMethod = ShootingMethod::Press;
    float holdProgressSpeed = 0;  // units per second toward 100
    ReloadingStyle reloadStyle = ReloadingStyle::defaultReload;
    TemplateRef projectile;  // carries a Bullet
    bool projectileUsesGravity = false;
    float shootDelay = 0;      // s
    float bulletDuration = 0;  // s
    float speed = 0;           // m/s
    bool explosionOnHit = false;
    bool hurtsPlayer = false;
    float explosionRadius = 0;  // m
    float explosionForce = 0;
    TemplateRef explosionVFX;
    bool continuousFire = false;
    float fireRate = 0;    // s: a delay after a trigger pull, not a rate
    float reloadTime = 0;  // s
    float coolSpeed = 0;   // heat ratio per second
    float cooledPercentageAfterOverheat = 0;
    bool infiniteBullets = false;
    int magazineSize = 0;
    int bulletsPerFire = 0;
    int ammoCostPerFire = 0;
    int bulletRange = 0;  // m
    float timeBetweenShots = 0;  // s
    float penetrationAmount = 0;  // m
    float penetrationDamageReduction = 0;
    bool allowAim = false;
    engine::Vector3 aimingPosition{-1.5f, 0.5f, 0};
    engine::Vector3 aimingRotation;  // degrees
    float aimingSpeed = 0;
    float aimingFOV = 0;
    bool allowAimingIfReloading = false;
    float movementSpeedWhileAiming = 0;
    bool setMovementSpeedWhileAiming = false;
    float crosshairResize = 0;
    bool applyBulletSpread = false;
    bool applyWeight = false;
    float spreadAmount = 0;
    float aimSpreadAmount = 0;
    float weightMultiplier = 1;
    bool applyRecoil = false;
    engine::AnimationCurve recoilX, recoilY;
    float xRecoilAmount = 0, yRecoilAmount = 0;  // degrees
    float recoilRelaxSpeed = 0;
    bool applyDifferentRecoilOnAiming = false;
    float xRecoilAmountOnAiming = 0, yRecoilAmountOnAiming = 0;
    float damagePerBullet = 0;
    bool applyDamageReductionBasedOnDistance = false;
    float minimumDistanceToApplyDamageReduction = 0;  // m
    float damageReductionMultiplier = 0;
    float criticalDamageMultiplier = 0;
    bool limitedMagazines = false;
    int totalMagazines = 0;
    bool showBulletShells = false;
    BulletHoleImpact bulletHoleImpact;
    TemplateRef muzzleVFX;
    TemplateRef bulletGraphics;  // ejected shell, with a rigid body
    bool useProceduralShot = false;
    std::shared_ptr<ProceduralShot_SO> proceduralShotPattern;
    AudioClips audioSFX;
    float pitchVariationFiringSFX = 0;
    float camShakeAmount = 0;
    bool applyFOVEffectOnShooting = false;
    float FOVValueToSubtract = 0;        // degrees
    float AimingFOVValueToSubtract = 0;  // degrees
    TemplateRef bulletTrail;  // a trail effect; its trail time paces the tracer
    float damagePerHit = 0;
    float attackRate = 0;  // s
    float hitDelay = 0;    // s
    float attackRange = 0;  // m
    bool dontShowMagazine = false;
    std::string presetName;

    // What makes this record unsafe to fire, one "field: why" per problem; empty when
    // it can be held and fired. A weapon with problems stays in hand but never fires.
    std::vector<std::string> problems() const;
};

}  // namespace holvane
