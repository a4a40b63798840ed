#include "game/lab/PlacingManager.h"

#include "game/lab/LabPointer.h"

using lab::setShown;

NL_REGISTER(PlacingManager) {
    c.field("Take1", &PlacingManager::Take1)
        .field("Place1", &PlacingManager::Place1)
        .field("PlaceBack1", &PlacingManager::PlaceBack1)
        .field("GrabPlant1", &PlacingManager::GrabPlant1)
        .field("PlantContainerOnConveyor", &PlacingManager::PlantContainerOnConveyor)
        .field("PlantContainerOnRotater", &PlacingManager::PlantContainerOnRotater)
        .field("PlantContainerInHand", &PlacingManager::PlantContainerInHand)
        .field("NextButtons", &PlacingManager::NextButtons)
        .op("Take", &PlacingManager::Take)
        .op("Grab", &PlacingManager::Grab)
        .op("Place", &PlacingManager::Place)
        .op("PlaceBack", &PlacingManager::PlaceBack);
}

// Into the hand, from the conveyor or the turntable.
void PlacingManager::Take() {
    setShown(Place1, true);
    setShown(PlaceBack1, true);
    setShown(PlantContainerInHand, true);
    setShown(Take1, false);
    setShown(GrabPlant1, false);
    setShown(PlantContainerOnConveyor, false);
    setShown(PlantContainerOnRotater, false);
    setShown(NextButtons, false);
}

void PlacingManager::Grab() { Take(); }

// Onto the turntable; the conveyor's place and the next buttons are left as they are.
void PlacingManager::Place() {
    setShown(GrabPlant1, true);
    setShown(PlantContainerOnRotater, true);
    setShown(Take1, false);
    setShown(Place1, false);
    setShown(PlaceBack1, false);
    setShown(PlantContainerInHand, false);
}

// Back onto the conveyor; the turntable's place is left as it is.
void PlacingManager::PlaceBack() {
    setShown(Take1, true);
    setShown(PlantContainerOnConveyor, true);
    setShown(NextButtons, true);
    setShown(Place1, false);
    setShown(PlaceBack1, false);
    setShown(GrabPlant1, false);
    setShown(PlantContainerInHand, false);
}
