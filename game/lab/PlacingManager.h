#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The plant container's three places (on the conveyor, on the turntable, in the hand) and
// the buttons that move it between them.
class PlacingManager : public engine::Behaviour {
    NL_CLASS(PlacingManager, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Take1, Place1, PlaceBack1, GrabPlant1;
    engine::Ref<engine::SceneObject> PlantContainerOnConveyor, PlantContainerOnRotater, PlantContainerInHand;
    engine::Ref<engine::SceneObject> NextButtons;

    void Take();
    void Grab();
    void Place();
    void PlaceBack();
};
