/*
 * Builds each log line from the controller's state at the moment of the call: the weapon's name,
 * then its ammunition or what was hit. Nothing is stored between events, so the controller must
 * already hold the new values when a method runs. Reloaded therefore goes through a delayed
 * ReportReady.
 */
#include "game/weapons/RangeLog.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"

using namespace engine;

namespace holvane {

// Reloaded reaches ReportReady by its name, so the registered name and the string passed to invoke
// must stay the same.
NL_REGISTER(RangeLog) {
    c.field("controller", &RangeLog::controller)
        .op("Shot", &RangeLog::Shot)
        .op("Hit", &RangeLog::Hit)
        .op("Reloaded", &RangeLog::Reloaded)
        .op("ReportReady", &RangeLog::ReportReady);
}

namespace {
std::string weaponName(const WeaponController* c) {
    return c && c->weapon ? (c->weapon->_name.empty() ? c->weapon->path : c->weapon->_name) : "(no weapon)";
}
// Infinite ammunition is tested first, so such a weapon reports no heat even with the Overheat
// style. A heat of 0.456 prints as 0.46.
std::string ammo(const WeaponController* c) {
    if (!c || !c->weapon || !c->id) return "";
    if (c->weapon->infiniteBullets) return " (no ammunition used)";
    char b[96];
    if (c->weapon->reloadStyle == ReloadingStyle::Overheat)
        std::snprintf(b, sizeof b, " (heat %.2f)", c->id->heatRatio);
    else
        std::snprintf(b, sizeof b, " (%d in the magazine, %d in reserve)", c->id->bulletsLeftInMagazine,
                      c->id->totalBullets);
    return b;
}
}  // namespace

void RangeLog::Shot() { log::info(weaponName(controller.get()) + " shot" + ammo(controller.get())); }

void RangeLog::Hit() {
    const WeaponController* c = controller.get();
    // Reads the controller's last stored hit; without a collider the line says "nothing".
    std::string what = c && c->hit.collider ? c->hit.collider->sceneObject().name() : "nothing";
    log::info(weaponName(c) + " hit " + what);
}

// The finish event comes before the magazine is refilled: the line waits for the end of the frame.
void RangeLog::Reloaded() { invoke("ReportReady", 0); }

void RangeLog::ReportReady() { log::info(weaponName(controller.get()) + " ready again" + ammo(controller.get())); }

}  // namespace holvane
