/*
 * Keeps a growing list of scene objects and an index into it, and switches objects on and off so
 * that the selected one is seen. Pick-ups come in through AddItem, which selects what it appends;
 * input and the step operations go through select, which moves the index. Both read the old
 * selection through selectedItem() before they touch the index, because that is the object to
 * hide.
 */
#include "game/lab/InventoryList.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/lab/LabPointer.h"

using namespace engine;
using lab::setShown;

NL_REGISTER(InventoryList) {
    c.field("inventoryItems", &InventoryList::inventoryItems)
        .field("selectedItemIndex", &InventoryList::selectedItemIndex)
        .field("ChangeSound", &InventoryList::ChangeSound)
        .field("KnifeInventory", &InventoryList::KnifeInventory)
        .field("BlasterInventory", &InventoryList::BlasterInventory)
        .field("HelmetInventory", &InventoryList::HelmetInventory)
        .field("KnifePickUpUI", &InventoryList::KnifePickUpUI)
        .field("BlasterPickUpUI", &InventoryList::BlasterPickUpUI)
        .field("letterKeys", &InventoryList::letterKeys)
        .op("AddItem", &InventoryList::AddItem)
        .op("AddKnifeToInventory", &InventoryList::AddKnifeToInventory)
        .op("AddBlasterToInventory", &InventoryList::AddBlasterToInventory)
        .op("AddHelmetToInventory", &InventoryList::AddHelmetToInventory)
        .op("SelectPreviousItem", &InventoryList::SelectPreviousItem)
        .op("SelectNextItem", &InventoryList::SelectNextItem)
        .op("PrintInventory", &InventoryList::PrintInventory);
}

namespace {
// Nothing in this class removes entries, so an object destroyed after it was added keeps its place
// and is logged as missing.
std::string nameOf(const Ref<SceneObject>& o) { return o ? o->name() : "(missing)"; }
}  // namespace

SceneObject* InventoryList::selectedItem() const {
    // An empty list has size 0, so even the starting index 0 is out of range and gives null. The
    // index is also a registered field, so it may hold a value that select never produced.
    if (selectedItemIndex < 0 || selectedItemIndex >= static_cast<int>(inventoryItems.size())) return nullptr;
    return inventoryItems[selectedItemIndex].get();
}

void InventoryList::onFrame() {
    // A gamepad steps it with the bumpers, which change weapons where there are any.
    Gamepad* pad = Gamepad::current();
    bool padBack = pad && pad->button(GamepadButton::LeftShoulder).wasPressedThisFrame;
    bool padOn = pad && pad->button(GamepadButton::RightShoulder).wasPressedThisFrame;
    // The else allows one step per frame: if both directions go down together, back wins.
    if ((letterKeys && Input::getButtonDown("MoveLeft")) || Input::getKeyDown(Key::LeftArrow) || padBack) SelectPreviousItem();
    else if ((letterKeys && Input::getButtonDown("MoveRight")) || Input::getKeyDown(Key::RightArrow) || padOn) SelectNextItem();
}

void InventoryList::AddItem(SceneObject* item) {
    if (!item) {
        log::error("InventoryList on " + sceneObject().path() + ": no item to add.");
        return;
    }
    // 1. the one shown so far goes away
    if (auto* shownNow = selectedItem()) shownNow->setActive(false);
    // 2. append (an item already listed is listed again)
    inventoryItems.emplace_back(item);
    log::info(item->name() + " added to inventory.");
    // 3. the new one is selected and shown
    selectedItemIndex = static_cast<int>(inventoryItems.size()) - 1;
    // Comes after the hide above, so adding the item that is already selected switches it off and
    // on again and leaves it shown.
    item->setActive(true);
    // 4. it is carried: under the list, where it stands now
    item->transform().setParent(&transform(), true);
    // 5.
    log::info("Selected Item: " + item->name());
}

void InventoryList::AddKnifeToInventory() {
    AddItem(KnifeInventory.get());
    setShown(KnifePickUpUI, true);
}

void InventoryList::AddBlasterToInventory() {
    AddItem(BlasterInventory.get());
    setShown(BlasterPickUpUI, true);
}

// The helmet's pick-up UI is held by InventoryManager, whose AddHelmet adds this same item and
// then shows it.
void InventoryList::AddHelmetToInventory() { AddItem(HelmetInventory.get()); }

void InventoryList::SelectPreviousItem() { select(-1); }
void InventoryList::SelectNextItem() { select(1); }

void InventoryList::select(int by) {
    // Must come before the modulo below, where n would be 0.
    if (inventoryItems.empty()) return;
    // 1. the click
    if (ChangeSound) ChangeSound->play();
    // 2. hide the selected one
    if (auto* shownNow = selectedItem()) shownNow->setActive(false);
    // 3. step, wrapping at both ends
    int n = static_cast<int>(inventoryItems.size());
    // In C++ the remainder of a negative number is negative, hence the added n. With three items,
    // back from 0 gives -1 % 3 = -1, then 2; on from 2 gives 3 % 3 = 0, then 3 % 3 = 0.
    selectedItemIndex = ((selectedItemIndex + by) % n + n) % n;
    // 4. show the new one
    setShown(inventoryItems[selectedItemIndex], true);
    log::info("Selected Item: " + nameOf(inventoryItems[selectedItemIndex]));
}

void InventoryList::PrintInventory() {
    log::info("Inventory Contents:");
    for (auto& item : inventoryItems) log::info(nameOf(item));
}
