#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// A gaze ray along this object's forward axis: the object it comes to rest on gets the
// message "OnGazeEnter", the one it leaves "OnGazeExit" (always the exit first).
class RaycastHandler : public engine::Behaviour {
    NL_CLASS(RaycastHandler, engine::Behaviour)
public:
    float raycastDistance = 10;      // metres
    int interactableLayer = 1 << 9;  // layer mask; the "Interactable" layer unless the scene says otherwise
    engine::Ref<engine::SceneObject> currentGazedObject;

    void onFrame() override;
};
