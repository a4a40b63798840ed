#include "game/lab/RaycastHandler.h"

#include "engine/physics/Physics.h"

using namespace engine;

NL_REGISTER(RaycastHandler) {
    c.field("raycastDistance", &RaycastHandler::raycastDistance)
        .field("interactableLayer", &RaycastHandler::interactableLayer)
        .field("currentGazedObject", &RaycastHandler::currentGazedObject);
}

void RaycastHandler::onFrame() {
    // 1. the gaze ray
    RaycastHit hit;
    if (physics::raycast(transform().position(), transform().forward(), hit, raycastDistance, interactableLayer) &&
        hit.transform) {
        // 2. a new object: the old one hears the exit before the new one the enter
        SceneObject* gazed = &hit.transform->sceneObject();
        if (gazed != currentGazedObject.get()) {
            if (currentGazedObject) currentGazedObject->sendMessage("OnGazeExit");
            currentGazedObject = gazed;
            gazed->sendMessage("OnGazeEnter");
        }
    } else if (currentGazedObject) {
        // 3. looking at nothing
        currentGazedObject->sendMessage("OnGazeExit");
        currentGazedObject = nullptr;
    }
}
