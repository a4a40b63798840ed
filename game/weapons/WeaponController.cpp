#include "game/weapons/WeaponController.h"

#include "engine/render/Camera.h"

namespace holvane {

NL_REGISTER(WeaponController) {
    c.field("isAiming", &WeaponController::isAiming)
        .field("hitLayer", &WeaponController::hitLayer)
        .field("mainCamera", &WeaponController::mainCamera)
        .field("alternateAiming", &WeaponController::alternateAiming);
}

}  // namespace holvane
