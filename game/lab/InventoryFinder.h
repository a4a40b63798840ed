#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// For a pick-up that holds no reference to the item list: finds the object tagged
// "Inventory" and calls its InventoryManager's operation named `functionName`.
class InventoryFinder : public engine::Behaviour {
    NL_CLASS(InventoryFinder, engine::Behaviour)
public:
    std::string functionName;

    void AddToInventory();
};
