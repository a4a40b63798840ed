/*
 * Prepares the player for the weapon states while its own object is being created. It hangs the
 * listed pieces under the camera, then finds or adds the state driver on the player and hands it
 * the inspection group.
 */
#include "game/weapons/WeaponKitMount.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStates.h"

using namespace engine;

namespace holvane {

NL_REGISTER(WeaponKitMount) {
    c.field("player", &WeaponKitMount::player)
        .field("inspectionUI", &WeaponKitMount::inspectionUI)
        .field("camera", &WeaponKitMount::camera)
        .field("cameraChildren", &WeaponKitMount::cameraChildren);
}

void WeaponKitMount::onCreate() {
    // Done before the player is checked, so the pieces are hung even when that check fails.
    for (auto& o : cameraChildren)
        if (o && camera) o->transform().setParent(camera.get(), false);
    if (!player || !player->getComponent<WeaponController>()) {
        log::error(sceneObject().path() + ": WeaponKitMount.player: no object with a WeaponController");
        return;
    }
    WeaponStates* s = player->getComponent<WeaponStates>();
    if (!s) s = player->addComponent<WeaponStates>();
    if (s && inspectionUI) s->inspectionUI = inspectionUI;
}

}  // namespace holvane
