/*
 * Ties the members of the weapon records to field names for the reflection layer, and checks a
 * filled Weapon_SO for values that stop it from being fired. The small records are registered by
 * themselves because Weapon_SO and ProceduralShot_SO hold them by value as single fields. The
 * enums are registered along with Weapon_SO, the record that uses them. problems() only reads the
 * record, so its answer reflects the values at the moment of the call.
 */
#include "game/weapons/Weapon_SO.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"

using namespace engine;

namespace holvane {

// Weapon_SO holds this record by value in audioSFX, so each weapon record has its own set of clip
// references, while the clips behind them can be shared. A reference may be null.
NL_REGISTER(AudioClips) {
    c.field("firing", &AudioClips::firing)
        .field("holster", &AudioClips::holster)
        .field("unholster", &AudioClips::unholster)
        .field("reload", &AudioClips::reload)
        .field("emptyMagReload", &AudioClips::emptyMagReload)
        .field("emptyMagShoot", &AudioClips::emptyMagShoot);
}

// The strings follow the member names exactly, including the odd capitals in groundIMpact.
// Changing a string changes the name the field is registered under, so data that uses the old name
// must change with it.
NL_REGISTER(BulletHoleImpact) {
    c.field("defaultImpact", &BulletHoleImpact::defaultImpact)
        .field("groundIMpact", &BulletHoleImpact::groundIMpact)
        .field("grassImpact", &BulletHoleImpact::grassImpact)
        .field("enemyImpact", &BulletHoleImpact::enemyImpact)
        .field("metalImpact", &BulletHoleImpact::metalImpact)
        .field("mudImpact", &BulletHoleImpact::mudImpact)
        .field("woodImpact", &BulletHoleImpact::woodImpact);
}

// One curve for each axis; ProceduralShot_SO pairs this record with the three components of
// translationDistance.
NL_REGISTER(ProceduralTranslation) {
    c.field("xTranslation", &ProceduralTranslation::xTranslation)
        .field("yTranslation", &ProceduralTranslation::yTranslation)
        .field("zTranslation", &ProceduralTranslation::zTranslation);
}

// Built like ProceduralTranslation but registered as a type of its own, with its own field names,
// so the two cannot be swapped by mistake.
NL_REGISTER(ProceduralRotation) {
    c.field("xRotation", &ProceduralRotation::xRotation)
        .field("yRotation", &ProceduralRotation::yRotation)
        .field("zRotation", &ProceduralRotation::zRotation);
}

// An asset in its own right, not a part of one weapon: Weapon_SO points to it through a shared
// pointer, so several weapons can use the same pattern and an edit to it reaches all of them.
NL_REGISTER(ProceduralShot_SO) {
    using P = ProceduralShot_SO;
    c.field("playSpeed", &P::playSpeed)
        .field("translation", &P::translation)
        .field("translationDistance", &P::translationDistance)
        .field("aimingTranslationMultiplier", &P::aimingTranslationMultiplier)
        .field("rotation", &P::rotation)
        .field("rotationDistance", &P::rotationDistance)
        .field("aimingRotationMultiplier", &P::aimingRotationMultiplier);
}

// Both the icon and the pick-up template are shared pointers that start null; the name starts
// empty.
NL_REGISTER(AttachmentIdentifier_SO) {
    c.field("attachmentName", &AttachmentIdentifier_SO::attachmentName)
        .field("attachmentIcon", &AttachmentIdentifier_SO::attachmentIcon)
        .field("pickUpGraphics", &AttachmentIdentifier_SO::pickUpGraphics);
}

NL_REGISTER(Weapon_SO) {
    using W = Weapon_SO;
    // The names and numbers are typed by hand to mirror the enums in the header, and the compiler
    // does not compare the two. A new enumerator therefore needs an entry here as well, with the
    // same number.
    registerEnum<ShootStyle>("ShootStyle", {{"Hitscan", 0}, {"Projectile", 1}, {"Melee", 2}, {"Custom", 3}});
    registerEnum<ShootingMethod>("ShootingMethod",
                                 {{"Press", 0}, {"PressAndHold", 1}, {"HoldAndRelease", 2}, {"HoldUntilReady", 3}});
    // The first name is defaultReload because default alone is a reserved word in C++ and could
    // not name an enumerator.
    registerEnum<ReloadingStyle>("ReloadingStyle", {{"defaultReload", 0}, {"Overheat", 1}});
    // Follows the order of the members in the header, which makes a forgotten field easier to
    // spot. audioSFX and bulletHoleImpact are whole records with registrations above, while
    // proceduralShotPattern is a pointer to a separate asset. The time fields are in seconds, so a
    // larger fireRate or attackRate means a slower weapon.
    c.field("weaponObject", &W::weaponObject)
        .field("_name", &W::_name)
        .field("pickUpGraphics", &W::pickUpGraphics)
        .field("icon", &W::icon)
        .field("shootStyle", &W::shootStyle)
        .field("shootMethod", &W::shootMethod)
        .field("holdProgressSpeed", &W::holdProgressSpeed)
        .field("reloadStyle", &W::reloadStyle)
        .field("projectile", &W::projectile)
        .field("projectileUsesGravity", &W::projectileUsesGravity)
        .field("shootDelay", &W::shootDelay)
        .field("bulletDuration", &W::bulletDuration)
        .field("speed", &W::speed)
        .field("explosionOnHit", &W::explosionOnHit)
        .field("hurtsPlayer", &W::hurtsPlayer)
        .field("explosionRadius", &W::explosionRadius)
        .field("explosionForce", &W::explosionForce)
        .field("explosionVFX", &W::explosionVFX)
        .field("continuousFire", &W::continuousFire)
        .field("fireRate", &W::fireRate)
        .field("reloadTime", &W::reloadTime)
        .field("coolSpeed", &W::coolSpeed)
        .field("cooledPercentageAfterOverheat", &W::cooledPercentageAfterOverheat)
        .field("infiniteBullets", &W::infiniteBullets)
        .field("magazineSize", &W::magazineSize)
        .field("bulletsPerFire", &W::bulletsPerFire)
        .field("ammoCostPerFire", &W::ammoCostPerFire)
        .field("bulletRange", &W::bulletRange)
        .field("timeBetweenShots", &W::timeBetweenShots)
        .field("penetrationAmount", &W::penetrationAmount)
        .field("penetrationDamageReduction", &W::penetrationDamageReduction)
        .field("allowAim", &W::allowAim)
        .field("aimingPosition", &W::aimingPosition)
        .field("aimingRotation", &W::aimingRotation)
        .field("aimingSpeed", &W::aimingSpeed)
        .field("aimingFOV", &W::aimingFOV)
        .field("allowAimingIfReloading", &W::allowAimingIfReloading)
        .field("movementSpeedWhileAiming", &W::movementSpeedWhileAiming)
        .field("setMovementSpeedWhileAiming", &W::setMovementSpeedWhileAiming)
        .field("crosshairResize", &W::crosshairResize)
        .field("applyBulletSpread", &W::applyBulletSpread)
        .field("applyWeight", &W::applyWeight)
        .field("spreadAmount", &W::spreadAmount)
        .field("aimSpreadAmount", &W::aimSpreadAmount)
        .field("weightMultiplier", &W::weightMultiplier)
        .field("applyRecoil", &W::applyRecoil)
        .field("recoilX", &W::recoilX)
        .field("recoilY", &W::recoilY)
        .field("xRecoilAmount", &W::xRecoilAmount)
        .field("yRecoilAmount", &W::yRecoilAmount)
        .field("recoilRelaxSpeed", &W::recoilRelaxSpeed)
        .field("applyDifferentRecoilOnAiming", &W::applyDifferentRecoilOnAiming)
        .field("xRecoilAmountOnAiming", &W::xRecoilAmountOnAiming)
        .field("yRecoilAmountOnAiming", &W::yRecoilAmountOnAiming)
        .field("damagePerBullet", &W::damagePerBullet)
        .field("applyDamageReductionBasedOnDistance", &W::applyDamageReductionBasedOnDistance)
        .field("minimumDistanceToApplyDamageReduction", &W::minimumDistanceToApplyDamageReduction)
        .field("damageReductionMultiplier", &W::damageReductionMultiplier)
        .field("criticalDamageMultiplier", &W::criticalDamageMultiplier)
        .field("limitedMagazines", &W::limitedMagazines)
        .field("totalMagazines", &W::totalMagazines)
        .field("showBulletShells", &W::showBulletShells)
        .field("bulletHoleImpact", &W::bulletHoleImpact)
        .field("muzzleVFX", &W::muzzleVFX)
        .field("bulletGraphics", &W::bulletGraphics)
        .field("useProceduralShot", &W::useProceduralShot)
        .field("proceduralShotPattern", &W::proceduralShotPattern)
        .field("audioSFX", &W::audioSFX)
        .field("pitchVariationFiringSFX", &W::pitchVariationFiringSFX)
        .field("camShakeAmount", &W::camShakeAmount)
        .field("applyFOVEffectOnShooting", &W::applyFOVEffectOnShooting)
        .field("FOVValueToSubtract", &W::FOVValueToSubtract)
        .field("AimingFOVValueToSubtract", &W::AimingFOVValueToSubtract)
        .field("bulletTrail", &W::bulletTrail)
        .field("damagePerHit", &W::damagePerHit)
        .field("attackRate", &W::attackRate)
        .field("hitDelay", &W::hitDelay)
        .field("attackRange", &W::attackRange)
        .field("dontShowMagazine", &W::dontShowMagazine)
        .field("presetName", &W::presetName);
}

// The tests are independent, so one call lists every problem it finds, in the order of the lines
// below. A Projectile record with a magazineSize of -3, no template and no negative times gives
// two entries: "magazineSize: -3 (must be at least 1)" and "projectile: no projectile template".
std::vector<std::string> Weapon_SO::problems() const {
    std::vector<std::string> p;
    // Tested whatever the shootStyle or infiniteBullets, so a melee record needs a magazine of at
    // least 1 too. The member starts at 0, which means a newly made record reports this problem,
    // and only this one, until the size is set.
    if (magazineSize <= 0) p.push_back("magazineSize: " + std::to_string(magazineSize) + " (must be at least 1)");
    // Zero passes here and in the three time checks below; only a value under zero is reported.
    if (fireRate < 0) p.push_back("fireRate: negative");
    if (reloadTime < 0) p.push_back("reloadTime: negative");
    if (attackRate < 0) p.push_back("attackRate: negative");
    if (timeBetweenShots < 0) p.push_back("timeBetweenShots: negative");
    // The template matters for the Projectile style alone; a null one is accepted for Hitscan,
    // Melee and Custom.
    if (shootStyle == ShootStyle::Projectile && !projectile) p.push_back("projectile: no projectile template");
    return p;
}

}  // namespace holvane
