/*
 * Fires one ray shot with the camera, layer mask, stats and effects of the weapon controller. The
 * shoot event, the sound and the muzzle effects come before the ray is cast, so a miss has them
 * too; Hit and the tracers need a collider within range.
 */
#include "game/weapons/RangeCustomShot.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/SoundManager.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

NL_REGISTER(RangeCustomShot) {
    c.field("controller", &RangeCustomShot::controller)
        .field("damage", &RangeCustomShot::damage)
        .field("range", &RangeCustomShot::range)
        .op("Fire", &RangeCustomShot::Fire);
}

void RangeCustomShot::Fire() {
    WeaponController* c = controller.get();
    if (!c || !c->mainCamera || !c->weapon) return;
    c->events.OnShoot.invoke();
    // The random pitch offset of 0.05 plays the clip at a pitch between 0.95 and 1.05.
    if (SoundManager* sm = SoundManager::Instance.get(); sm && c->fireSFX) sm->PlaySound(c->fireSFX, 0, 0.05f, true, 0);
    Transform& cam = c->mainCamera->transform();
    for (auto& fp : c->firePoint)
        if (fp && c->muzzleVFX) instantiate(*c->muzzleVFX, fp->position(), cam.rotation(), &cam);
    RaycastHit h;
    if (!physics::raycast(cam.position(), cam.forward(), h, range, c->hitLayer) || !h.collider) return;
    // Without stats the damage goes out unscaled; a multiplier of 2 makes the default 5 into 10.
    float mult = c->stats ? c->stats->damageMultiplier : 1.f;
    c->Hit(h.collider->sceneObject().layer(), damage * mult, h, true);
    c->spawnTracers(h.point);
}

}  // namespace holvane
