#pragma once
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "game/handling/Liftable.h"

// The hand-cursor player's selection and carrying: a sphere cast from the camera selects,
// the primary button picks up and drops, and what is held is pulled to the hand by its
// velocity on its own layer.
class PlayerInteractions : public engine::Behaviour, public IObjectHolder {
    NL_CLASS(PlayerInteractions, engine::Behaviour)
public:
    engine::Ref<engine::Transform> playerCamera;
    float selectRange = 10;      // m
    int selectLayer = 0;
    engine::Ref<engine::Transform> handTransform;
    float holdingForce = 0.5f;   // 1/s: hand distance to velocity
    int heldObjectLayer = 0;
    float heldClamXRotation = 45;  // degrees
    // Carrying into the world: a held object never moves faster than this (so it cannot
    // tunnel through a wall), slides along what blocks it, and is let go once it lags
    // this far behind the hand (snagged on a corner, or pulled back by a cable).
    float maxCarrySpeed = 8;     // m/s
    float maxHoldDistance = 1.5f;  // m
    engine::Ref<Interactable> selected;
    engine::Ref<Liftable> HeldObject;
    bool Interacting = false;
    engine::Event OnSelect, OnDeselect, OnInteractionStart, OnInteractionEnd;

    Interactable* SelectedObject() const override { return selected.get(); }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onPhysicsStep() override;

    void PickUpObject(Liftable* obj);
    void DropObject(Liftable* obj);
    void ChangeHeldObject();
    void CheckHeldObjectOnTeleport();

private:
    bool primaryHeld();
    void updateSelection();
    void carry(float dt);
    int startListener_ = 0, portalListener_ = 0;
    bool tap_ = false;
    // When each finger touching now came down (unscaled seconds): a tap is short.
    std::vector<std::pair<int, float>> fingerDown_;
};
