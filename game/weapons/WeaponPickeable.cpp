/*
 * Turns a weapon lying in the world into a carried copy and, when no slot is free, turns the
 * weapon in hand back into the pick-up. The record, the two ammunition counts and the seven
 * attachment identifiers are the whole state that changes sides; the in-hand object is built anew
 * from the record's template. Interact checks that a copy can be made, tries a free slot and only
 * then swaps. Identifiers are matched against the new copy's own compatible attachments, so they
 * can pass between separate copies.
 */
#include "game/weapons/WeaponPickeable.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Template.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/interaction/UISlot.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"

using namespace engine;

namespace holvane {

NL_REGISTER(WeaponPickeable) {
    using W = WeaponPickeable;
    c.field("weapon", &W::weapon)
        .field("currentBullets", &W::currentBullets)
        .field("totalBullets", &W::totalBullets)
        .field("Barrel", &W::Barrel)
        .field("Scope", &W::Scope)
        .field("Stock", &W::Stock)
        .field("Grip", &W::Grip)
        .field("Magazine", &W::Magazine)
        .field("Flashlight", &W::Flashlight)
        .field("Laser", &W::Laser);
}

void WeaponPickeable::onFirstFrame() {
    Pickeable::onFirstFrame();
    // A dropped pick-up keeps the record and counts that Drop gave it; going on would reset them
    // to a full load.
    if (dropped) return;
    if (!weapon) {
        saidNoRecord_ = true;
        log::error(sceneObject().path() + ": WeaponPickeable.weapon: no record; the pick-up offers nothing");
        return;
    }
    GetVisuals();
    currentBullets = weapon->magazineSize;
    // With a magazine size of 30 and 4 magazines, the pick-up holds 30 loaded and 120 in reserve.
    totalBullets = weapon->magazineSize * weapon->totalMagazines;
    SetDefaultAttachments();
}

void WeaponPickeable::GetVisuals() {
    if (!weapon) return;
    interactText = weapon->_name;
    if (image) image->sprite = weapon->icon;
    replaceModel(weapon->pickUpGraphics, false);
}

// The defaults are read from a copy of the in-hand template: its references to its own
// parts only exist in a live copy. The copy is gone at the end of the frame.
void WeaponPickeable::SetDefaultAttachments() {
    // Cleared before the early returns, so a record without a template leaves no identifiers from
    // an earlier weapon.
    Barrel = Scope = Stock = Grip = Magazine = Flashlight = Laser = nullptr;
    if (!weapon || !weapon->weaponObject) return;
    SceneObject* probe = instantiate(*weapon->weaponObject, &transform());
    if (!probe) return;
    probe->setActive(false);
    if (auto* wid = probe->getComponent<WeaponIdentification>()) {
        const DefaultAttachment& d = wid->defaultAttachments;
        auto idOf = [](auto& ref) { return ref ? ref->attachmentIdentifier : nullptr; };
        Barrel = idOf(d.defaultBarrel);
        Scope = idOf(d.defaultScope);
        Stock = idOf(d.defaultStock);
        Grip = idOf(d.defaultGrip);
        Magazine = idOf(d.defaultMagazine);
        Flashlight = idOf(d.defaultFlashlight);
        Laser = idOf(d.defaultLaser);
    }
    world().destroy(*probe);
}

void WeaponPickeable::SetPickeableAttachments(holvane::Barrel* b, holvane::Scope* sc, holvane::Stock* st,
                                              holvane::Grip* gr, holvane::Magazine* mag, holvane::Flashlight* fl,
                                              holvane::Laser* ls) {
    auto idOf = [](holvane::Attachment* a) { return a ? a->attachmentIdentifier : nullptr; };
    Barrel = idOf(b);
    Scope = idOf(sc);
    Stock = idOf(st);
    Grip = idOf(gr);
    Magazine = idOf(mag);
    Flashlight = idOf(fl);
    Laser = idOf(ls);
}

// Reads the record and counts from the controller, so it must run while the controller still has
// the weapon. Without an id the counts stay as they were. Attachments are not read here; they come
// through SetPickeableAttachments.
void WeaponPickeable::Drop(WeaponController* wcon, Transform* orientation) {
    Pickeable::Drop(wcon, orientation);
    if (!wcon) return;
    if (wcon->id) {
        currentBullets = wcon->id->bulletsLeftInMagazine;
        totalBullets = wcon->id->totalBullets;
    }
    weapon = wcon->weapon;
    GetVisuals();
}

std::pair<holvane::Attachment*, int> WeaponPickeable::GetAttachmentID(const AttachmentIdentifier_SO* atcToCheck,
                                                                      WeaponIdentification& wID) {
    if (!atcToCheck) return {nullptr, -1};
    std::pair<holvane::Attachment*, int> found{nullptr, -1};
    auto search = [&](auto& list) {
        // The first match ends the whole search, across kinds too. The index counts within one
        // kind's list: a match on the third scope gives that scope and 2.
        if (found.first) return;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->attachmentIdentifier.get() == atcToCheck) {
                found = {list[i].get(), static_cast<int>(i)};
                return;
            }
    };
    CompatibleAttachments& c = wID.compatibleAttachments;
    search(c.barrels);
    search(c.scopes);
    search(c.stocks);
    search(c.grips);
    search(c.magazines);
    search(c.flashlights);
    search(c.lasers);
    return found;
}

// The new copy must already stand in the inventory at currentWeapon, because the attachments are
// looked up on it. Kinds without an identifier or a match are passed on as well, as null and -1.
void WeaponPickeable::ApplyAttachments(WeaponController& wc) {
    if (wc.currentWeapon < 0 || wc.currentWeapon >= static_cast<int>(wc.inventory.size())) return;
    WeaponIdentification* copy = wc.inventory[static_cast<std::size_t>(wc.currentWeapon)].get();
    if (!copy) return;
    for (const auto* ident : {Barrel.get(), Scope.get(), Stock.get(), Grip.get(), Magazine.get(), Flashlight.get(),
                              Laser.get()}) {
        auto [a, n] = GetAttachmentID(ident, *copy);
        wc.AssignNewAttachment(a, n);
    }
}

// Asked before anything is changed, so a refusal leaves inventory and pick-up as they were. The
// missing record is logged once, sharing its flag with onFirstFrame; a missing template or holder
// is logged at each attempt.
bool WeaponPickeable::usable(WeaponController& wc) {
    if (!weapon) {
        if (!saidNoRecord_) log::error(sceneObject().path() + ": WeaponPickeable.weapon: no record; nothing is picked up");
        saidNoRecord_ = true;
        return false;
    }
    if (!weapon->weaponObject || !wc.weaponHolder) {
        log::error((weapon->path.empty() ? std::string("(record)") : weapon->path) + ": " + sceneObject().path() +
                   (weapon->weaponObject ? ": WeaponController.weaponHolder: not set"
                                         : ": weaponObject: no in-hand template") +
                   "; nothing is picked up");
        return false;
    }
    return true;
}

// Call only after usable has passed: the record and its template are dereferenced untested. A
// record already set on the template is kept, and the size starts without any attachment bonus.
WeaponIdentification* WeaponPickeable::spawnCopy(WeaponController& wc) {
    SceneObject* o = instantiate(*weapon->weaponObject, wc.weaponHolder.get());
    auto* wid = o ? o->getComponent<WeaponIdentification>() : nullptr;
    if (!wid) {
        log::error(weapon->path + ": weaponObject: the template carries no WeaponIdentification; nothing is picked up");
        if (o) world().destroy(*o);
        return nullptr;
    }
    if (!wid->weapon) wid->weapon = weapon;
    wid->magazineSize = weapon->magazineSize;
    return wid;
}

namespace {
// The HUD's inventory strip shows what went into a slot.
void showInSlot(WeaponController& wc, int i, const std::shared_ptr<Weapon_SO>& record) {
    // The strip may have fewer places than the inventory; a slot beyond it is filled without being
    // shown.
    if (i < 0 || i >= static_cast<int>(wc.slots.size())) return;
    if (UISlot* slot = wc.slots[static_cast<std::size_t>(i)].get()) {
        slot->weapon = record;
        slot->GetImage();
    }
}
}  // namespace

// Also stores the weapon when it finds a free slot. True covers a missing controller and a failed
// copy too; Interact then makes its own copy before it touches the weapon in hand.
bool WeaponPickeable::CheckIfInventoryFull() {
    WeaponController* wc = playerController();
    if (!wc) return true;
    // Bounded by both figures: an inventorySize of 4 with a list of 2 searches slots 0 and 1 only.
    int n = std::min<int>(wc->inventorySize, static_cast<int>(wc->inventory.size()));
    int free = -1;
    for (int i = 0; i < n && free < 0; ++i)
        if (!wc->inventory[static_cast<std::size_t>(i)]) free = i;
    if (free < 0) return true;
    WeaponIdentification* copy = spawnCopy(*wc);
    if (!copy) return true;
    wc->inventory[static_cast<std::size_t>(free)] = copy;
    copy->bulletsLeftInMagazine = currentBullets;
    copy->totalBullets = totalBullets;
    // Only a weapon landing in the current slot is taken in hand. The controller's record is set
    // first because UnHolster binds the shooting and reloading methods from it. With slot 0 in
    // hand and slot 1 free, the new copy waits hidden in slot 1.
    if (free == wc->currentWeapon) {
        copy->sceneObject().setActive(true);
        wc->weapon = weapon;
        ApplyAttachments(*wc);
        wc->UnHolster(&copy->sceneObject(), true);
    } else {
        // A weapon put into another slot keeps its template's attachments.
        copy->sceneObject().setActive(false);
    }
    showInSlot(*wc, free, weapon);
    return false;
}

void WeaponPickeable::Interact() {
    Pickeable::Interact();
    WeaponController* wc = playerController();
    if (!wc || !usable(*wc)) return;
    if (!CheckIfInventoryFull()) {
        // Reached only for a free slot; after a swap the pick-up stays in the world with the old
        // weapon.
        pickedUp();
        return;
    }
    // Every slot is taken: swap with the weapon in hand.
    if (wc->currentWeapon < 0 || wc->currentWeapon >= static_cast<int>(wc->inventory.size())) return;
    // 1.
    std::shared_ptr<Weapon_SO> held = wc->weapon;
    // Saved before the weapon in hand is released, because these counts go into the pick-up at the
    // end; with no id both are 0.
    int heldMag = wc->id ? wc->id->bulletsLeftInMagazine : 0;
    int heldReserve = wc->id ? wc->id->totalBullets : 0;
    // What is fitted to the weapon in hand goes with it into the pick-up; left as they
    // were, the identifiers would belong to the weapon just taken and the old weapon's
    // attachments would be lost.
    std::shared_ptr<AttachmentIdentifier_SO> fitted[7];
    if (WeaponIdentification* h = wc->id.get()) {
        // This order must match the indexes read back in step 6, from 0 for the barrel to 6 for
        // the laser.
        holvane::Attachment* a[7] = {h->barrel.get(), h->scope.get(),      h->stock.get(), h->grip.get(),
                                     h->magazine.get(), h->flashlight.get(), h->laser.get()};
        for (int i = 0; i < 7; ++i) fitted[i] = a[i] ? a[i]->attachmentIdentifier : nullptr;
    }
    // 3 first: a template that cannot be carried leaves the weapon in hand where it is.
    WeaponIdentification* copy = spawnCopy(*wc);
    if (!copy) return;
    // 2.
    wc->ReleaseCurrentWeapon();
    // 3.
    wc->inventory[static_cast<std::size_t>(wc->currentWeapon)] = copy;
    wc->weapon = weapon;
    // 4.
    ApplyAttachments(*wc);
    wc->UnHolster(&copy->sceneObject(), true);
    // 5.
    copy->bulletsLeftInMagazine = currentBullets;
    copy->totalBullets = totalBullets;
    showInSlot(*wc, wc->currentWeapon, weapon);
    // 6.
    Barrel = fitted[0], Scope = fitted[1], Stock = fitted[2], Grip = fitted[3];
    Magazine = fitted[4], Flashlight = fitted[5], Laser = fitted[6];
    // The pick-up's own fields are overwritten last, after the copy has taken them. If it held 12
    // and 60 and the weapon in hand 7 and 90, the copy now has 12 and 60 and the pick-up 7 and 90.
    weapon = held;
    currentBullets = heldMag;
    totalBullets = heldReserve;
    // Must follow the change of record, since name, icon and model are read from it.
    GetVisuals();
}

}  // namespace holvane
