/*
 * Keeps the list of carried weapons and swaps the shown one through a timed routine. Key presses,
 * the wheel and newly added weapons all go through switchTo, which starts SwitchWeaponsRoutine:
 * hide, wait, swap, show. currentWeaponIndex moves only at the end of that routine, so until then
 * it still names the old weapon.
 */
#include "game/weapons/WeaponSwitcher.h"

#include "engine/anim/Animator.h"
#include "game/lab/InventoryList.h"
#include "game/weapons/StoryWeaponInput.h"

using namespace engine;

NL_REGISTER(WeaponSwitcher) {
    c.field("weapons", &WeaponSwitcher::weapons)
        .field("currentWeaponIndex", &WeaponSwitcher::currentWeaponIndex)
        .field("isReloading", &WeaponSwitcher::isReloading)
        .field("Inventory", &WeaponSwitcher::Inventory)
        .field("Knife", &WeaponSwitcher::Knife)
        .field("Pistol", &WeaponSwitcher::Pistol)
        .field("WeaponHoldAnimator", &WeaponSwitcher::WeaponHoldAnimator)
        .op("AddKnife", &WeaponSwitcher::AddKnife)
        .op("AddPistol", &WeaponSwitcher::AddPistol)
        .op("AddWeapon", &WeaponSwitcher::AddWeapon)
        .op("StartReloading", &WeaponSwitcher::StartReloading)
        .op("FinishReloading", &WeaponSwitcher::FinishReloading);
}

// The starting weapon goes through the whole switch too, so it is hidden and then shown; other
// entries keep the active state they already had.
void WeaponSwitcher::onFirstFrame() { switchTo(currentWeaponIndex); }

void WeaponSwitcher::onFrame() {
    int count = static_cast<int>(weapons.size());
    // Also protects the wheel code below from a modulo by zero.
    if (count == 0) return;
    // 1. Number keys.
    for (int k = 0; k < count; ++k)
        if (story_input::digitDown(k + 1) && !isReloading) {
            // Digit 1 picks index 0; the lowest pressed digit wins.
            switchTo(k);
            break;
        }
    // 2. The scroll wheel, wrapping round.
    float s = story_input::scroll();
    // With three weapons, index 2 steps up to 3 % 3 = 0, and index 0 steps down to (0 + 3 - 1) % 3
    // = 2. Adding count first keeps the left side from going negative.
    if (s > 0 && !isReloading) switchTo((currentWeaponIndex + 1) % count);
    else if (s < 0 && !isReloading) switchTo((currentWeaponIndex + count - 1) % count);
}

void WeaponSwitcher::AddKnife() {
    AddWeapon(Knife.get());
    if (Inventory)
        if (auto* list = Inventory->getComponent<InventoryList>()) list->AddKnifeToInventory();
}

void WeaponSwitcher::AddPistol() {
    AddWeapon(Pistol.get());
    if (Inventory)
        if (auto* list = Inventory->getComponent<InventoryList>()) list->AddBlasterToInventory();
}

// A null or repeated weapon still takes a slot of its own.
void WeaponSwitcher::AddWeapon(SceneObject* newWeapon) {
    weapons.emplace_back(newWeapon);
    switchTo(static_cast<int>(weapons.size()) - 1);
}

// The flag is read only in onFrame, where it holds back the keys and the wheel.
void WeaponSwitcher::StartReloading() { isReloading = true; }
void WeaponSwitcher::FinishReloading() { isReloading = false; }

void WeaponSwitcher::switchTo(int index) { startRoutine(SwitchWeaponsRoutine(index)); }

Routine WeaponSwitcher::SwitchWeaponsRoutine(int newIndex) {
    int count = static_cast<int>(weapons.size());
    // 1. Lower the holder.
    if (WeaponHoldAnimator) WeaponHoldAnimator->setTrigger("Hide");
    co_await seconds(0.1f);
    // 2. Put the shown one away.
    if (currentWeaponIndex >= 0 && currentWeaponIndex < static_cast<int>(weapons.size()))
        HideWeapon(weapons[currentWeaponIndex].get());
    co_await seconds(0.1f);
    // 3. Raise the new one.
    count = static_cast<int>(weapons.size());
    // An index outside the list shows nothing and leaves currentWeaponIndex as it was.
    if (newIndex >= 0 && newIndex < count) {
        if (WeaponHoldAnimator) WeaponHoldAnimator->setTrigger("Show");
        ShowWeapon(weapons[newIndex].get());
        currentWeaponIndex = newIndex;
    }
}

void WeaponSwitcher::HideWeapon(SceneObject* weapon) {
    if (weapon) weapon->setActive(false);
}

void WeaponSwitcher::ShowWeapon(SceneObject* weapon) {
    if (weapon) weapon->setActive(true);
}
