/*
 * Registers the fields of the weapon attachment classes with the engine and holds the flashlight's
 * switching code. The flashlight keeps two things: the active state of its light object, and the
 * turnedOn flag. Its two methods change them separately, so a caller has to keep both in mind.
 */
#include "game/weapons/Attachment.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/scene/Template.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Attachment) {
    c.field("attachmentIdentifier", &Attachment::attachmentIdentifier)
        .field("weightAdded", &Attachment::weightAdded)
        .field("reloadSpeedIncrease", &Attachment::reloadSpeedIncrease)
        .field("aimSpeedIncrease", &Attachment::aimSpeedIncrease)
        .field("fireRateIncrease", &Attachment::fireRateIncrease)
        .field("damageIncrease", &Attachment::damageIncrease)
        .field("cameraShakeMultiplier", &Attachment::cameraShakeMultiplier)
        .field("penetrationIncrease", &Attachment::penetrationIncrease);
}

NL_REGISTER(Barrel) {
    c.field("supressedFireSFX", &Barrel::supressedFireSFX).field("uniqueMuzzleFlashVFX", &Barrel::uniqueMuzzleFlashVFX);
}
NL_REGISTER(Scope) {
    c.field("aimingPosition", &Scope::aimingPosition)
        .field("aimingRotation", &Scope::aimingRotation)
        .field("aimingFOV", &Scope::aimingFOV);
}
// Stock, Grip and Laser register no fields of their own here.
NL_REGISTER(Stock) {}
NL_REGISTER(Grip) {}
NL_REGISTER(Magazine) { c.field("magazineCapacityAdded", &Magazine::magazineCapacityAdded); }
NL_REGISTER(Flashlight) {
    c.field("lightSource", &Flashlight::lightSource)
        .field("turnOnSFX", &Flashlight::turnOnSFX)
        .field("turnOffSFX", &Flashlight::turnOffSFX)
        .field("turnedOn", &Flashlight::turnedOn)
        .op("EnableFlashLight", &Flashlight::EnableFlashLight)
        .op("CheckIfCanTurnOn", &Flashlight::CheckIfCanTurnOn);
}
NL_REGISTER(Laser) {}

NL_REGISTER(DefaultAttachment) {
    using D = DefaultAttachment;
    c.field("defaultBarrel", &D::defaultBarrel)
        .field("defaultScope", &D::defaultScope)
        .field("defaultStock", &D::defaultStock)
        .field("defaultGrip", &D::defaultGrip)
        .field("defaultMagazine", &D::defaultMagazine)
        .field("defaultFlashlight", &D::defaultFlashlight)
        .field("defaultLaser", &D::defaultLaser);
}

// Covers the same seven kinds as DefaultAttachment, in the same order; a new kind of attachment
// would touch both lists.
NL_REGISTER(CompatibleAttachments) {
    using C = CompatibleAttachments;
    c.field("barrels", &C::barrels)
        .field("scopes", &C::scopes)
        .field("stocks", &C::stocks)
        .field("grips", &C::grips)
        .field("magazines", &C::magazines)
        .field("flashlights", &C::flashlights)
        .field("lasers", &C::lasers);
}

// Switching on activates the light object and leaves turnedOn as it was; switching off clears the
// flag as well. Without a light source neither changes. The two sound clips are not played here.
void Flashlight::EnableFlashLight(bool cond) {
    if (!lightSource) return;
    if (cond) {
        lightSource->sceneObject().setActive(true);
    } else {
        turnedOn = false;
        lightSource->sceneObject().setActive(false);
    }
}

// Stores the opposite of cond: true clears turnedOn, false sets it. The light object is not
// touched.
void Flashlight::CheckIfCanTurnOn(bool cond) { turnedOn = !cond; }

}  // namespace holvane
