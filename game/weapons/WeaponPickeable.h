#pragma once
// A weapon lying in the world: picked up into the first free slot, or swapped with the
// weapon in hand when every slot is taken (the pick-up then holds the old weapon).
#include <memory>
#include <utility>

#include "game/interaction/InteractManager.h"
#include "game/weapons/Pickeable.h"

namespace holvane {

class Attachment;
class WeaponIdentification;

class WeaponPickeable : public Pickeable, public IWeaponPickeable {
    NL_CLASS(WeaponPickeable, Pickeable)
public:
    std::shared_ptr<Weapon_SO> weapon;
    int currentBullets = 0;  // magazine count carried
    int totalBullets = 0;    // reserve carried
    // The attachments fitted when it is picked up, in the kinds' order.
    std::shared_ptr<AttachmentIdentifier_SO> Barrel, Scope, Stock, Grip, Magazine, Flashlight, Laser;

    void onFirstFrame() override;
    void Interact() override;
    void Drop(WeaponController* wcon, engine::Transform* orientation) override;
    void SetPickeableAttachments(holvane::Barrel* b, holvane::Scope* sc, holvane::Stock* st, holvane::Grip* gr,
                                 holvane::Magazine* mag, holvane::Flashlight* fl, holvane::Laser* ls) override;
    void GetVisuals();
    void ApplyAttachments(WeaponController& wc);

    // False when the weapon went into a free slot; true when every slot is taken.
    bool CheckIfInventoryFull();
    void SetDefaultAttachments();
    // The compatible attachment of `wID` with that identifier and its index in its
    // kind's list; (null, -1) when the weapon has none.
    static std::pair<holvane::Attachment*, int> GetAttachmentID(const AttachmentIdentifier_SO* atcToCheck,
                                                                WeaponIdentification& wID);

private:
    // A copy of the record's in-hand weapon under the holder, or null (logged).
    WeaponIdentification* spawnCopy(WeaponController& wc);
    bool usable(WeaponController& wc);
    bool saidNoRecord_ = false;
};

}  // namespace holvane
