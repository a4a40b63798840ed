#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Operations on the item list that world objects reach by name (see InventoryFinder).
class InventoryManager : public engine::Behaviour {
    NL_CLASS(InventoryManager, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> inventoryList;  // carries the InventoryList
    engine::Ref<engine::SceneObject> HelmetPickUpUI;

    void AddHelmet();
};
