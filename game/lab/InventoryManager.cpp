/*
 * Passes a helmet pick-up on to the InventoryList on the referenced object, then shows the pick-up
 * UI held here.
 */
#include "game/lab/InventoryManager.h"

#include "game/lab/InventoryList.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(InventoryManager) {
    c.field("inventoryList", &InventoryManager::inventoryList)
        .field("HelmetPickUpUI", &InventoryManager::HelmetPickUpUI)
        .op("AddHelmet", &InventoryManager::AddHelmet);
}

void InventoryManager::AddHelmet() {
    auto* list = inventoryList ? inventoryList->getComponent<InventoryList>() : nullptr;
    if (!list) return;
    // The list supplies its own helmet object, so this class needs no reference to it.
    list->AddItem(list->HelmetInventory.get());
    lab::setShown(HelmetPickUpUI, true);
}
