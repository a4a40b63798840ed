#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The carried items (held under this object), one shown at a time; A / left arrow and
// D / right arrow step through them with wrap-around. Where A and D walk, `letterKeys`
// off leaves the list to the arrow keys and its own on-screen buttons. A and D are the
// walking keys: a player who rebinds walking steps the list with the new ones. A gamepad's
// bumpers step it too.
class InventoryList : public engine::Behaviour {
    NL_CLASS(InventoryList, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> inventoryItems;  // in the order added
    int selectedItemIndex = 0;
    engine::Ref<engine::AudioSource> ChangeSound;
    engine::Ref<engine::SceneObject> KnifeInventory, BlasterInventory, HelmetInventory;
    engine::Ref<engine::SceneObject> KnifePickUpUI, BlasterPickUpUI;
    bool letterKeys = true;

    void onFrame() override;
    void AddItem(engine::SceneObject* item);
    void AddKnifeToInventory();
    void AddBlasterToInventory();
    void AddHelmetToInventory();
    void SelectPreviousItem();
    void SelectNextItem();
    void PrintInventory();

    // The item shown now, or null.
    engine::SceneObject* selectedItem() const;

private:
    void select(int by);
};
