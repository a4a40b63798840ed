/*
 * Keeps one carried copy's ammunition figures in line with its record and settles once whether
 * that copy may fire. The first frame takes the magazine count from the record and then works out
 * the capacity, which can be worked out again through the registered operation. The firing check
 * joins the record's problems with the copy's own and remembers the verdict.
 */
#include "game/weapons/WeaponIdentification.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace holvane {

NL_REGISTER(WeaponIdentification) {
    using W = WeaponIdentification;
    c.field("weapon", &W::weapon)
        .field("FirePoint", &W::FirePoint)
        .field("shellEjectionPoint", &W::shellEjectionPoint)
        .field("totalMagazines", &W::totalMagazines)
        .field("magazineSize", &W::magazineSize)
        .field("bulletsLeftInMagazine", &W::bulletsLeftInMagazine)
        .field("totalBullets", &W::totalBullets)
        .field("defaultAttachments", &W::defaultAttachments)
        .field("barrel", &W::barrel)
        .field("scope", &W::scope)
        .field("stock", &W::stock)
        .field("grip", &W::grip)
        .field("magazine", &W::magazine)
        .field("flashlight", &W::flashlight)
        .field("laser", &W::laser)
        .field("compatibleAttachments", &W::compatibleAttachments)
        .field("heatRatio", &W::heatRatio)
        .op("GetMagazineSize", &W::GetMagazineSize);
}

void WeaponIdentification::onFirstFrame() {
    if (weapon) totalMagazines = weapon->totalMagazines;
    GetMagazineSize();
    // A holstered weapon resumes its animation where it was when shown again.
    if (auto* a = sceneObject().getComponentInChildren<Animator>(true)) a->keepStateOnDisable = true;
}

// Starts from the record's size on each call, so repeated calls do not add the attachment's bonus
// twice: 30 with a magazine adding 10 stays 40. Rounds above the new size are dropped, not moved
// to the reserve: 40 loaded with the bonus gone leaves 30.
void WeaponIdentification::GetMagazineSize() {
    if (!weapon) return;
    magazineSize = weapon->magazineSize;
    if (magazine) magazineSize += magazine->magazineCapacityAdded;
    if (bulletsLeftInMagazine > magazineSize) bulletsLeftInMagazine = magazineSize;
}

bool WeaponIdentification::canFire() {
    // The verdict is kept for good; a record or muzzle point set after the first ask does not
    // change it.
    if (checked_) return checked_ > 0;
    std::vector<std::string> problems;
    std::string file = "(no record)";
    if (!weapon) {
        problems.push_back("weapon: no record");
    } else {
        file = weapon->path.empty() ? "(record made at run time)" : weapon->path;
        problems = weapon->problems();
    }
    bool muzzle = false;
    for (auto& f : FirePoint) muzzle = muzzle || f;
    if (!muzzle) problems.push_back("FirePoint: no muzzle point");
    checked_ = problems.empty() ? 1 : -1;
    for (auto& p : problems)
        log::error(file + ": " + sceneObject().path() + ": " + p + "; the weapon cannot fire");
    return checked_ > 0;
}

}  // namespace holvane
