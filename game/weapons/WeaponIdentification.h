#pragma once
// What belongs to one carried copy of a weapon: its muzzle points, ammunition, heat and
// fitted attachments. Lives on the weapon's in-hand object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/Weapon_SO.h"

namespace holvane {

class WeaponIdentification : public engine::Behaviour {
    NL_CLASS(WeaponIdentification, engine::Behaviour)
public:
    std::shared_ptr<Weapon_SO> weapon;
    std::vector<engine::Ref<engine::Transform>> FirePoint;  // every shot repeats per muzzle point
    // Where spent shells leave the model; the first muzzle point when unset.
    engine::Ref<engine::Transform> shellEjectionPoint;
    int totalMagazines = 0;
    int magazineSize = 0;  // the record's plus a fitted magazine's
    int bulletsLeftInMagazine = 0;
    int totalBullets = 0;  // reserve
    DefaultAttachment defaultAttachments;
    engine::Ref<Barrel> barrel;
    engine::Ref<Scope> scope;
    engine::Ref<Stock> stock;
    engine::Ref<Grip> grip;
    engine::Ref<Magazine> magazine;
    engine::Ref<Flashlight> flashlight;
    engine::Ref<Laser> laser;
    CompatibleAttachments compatibleAttachments;
    float heatRatio = 0;

    void onFirstFrame() override;
    void GetMagazineSize();

    // False when the record or this copy cannot fire safely (no record, no in-hand
    // template, no muzzle point, an empty magazine size, a negative delay, a projectile
    // weapon without its projectile). The first ask logs each problem once, naming the
    // record's file, this object and the field; the weapon stays in hand, silent.
    bool canFire();

private:
    int checked_ = 0;  // 0 not yet, 1 fine, -1 unsafe
};

}  // namespace holvane
