/*
 * Passes the prompt's use to the door found on this object or above it.
 */
#include "game/lab/DoorHandle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/story/DoorController.h"

NL_REGISTER(DoorHandle) { c.op("Use", &DoorHandle::Use); }

void DoorHandle::Use() {
    // Without this check one press could work the door twice.
    if (!latch_.allowsPrompt()) return;
    auto* door = sceneObject().getComponentInParent<DoorController>();
    if (!door) {
        engine::log::error("DoorHandle on " + sceneObject().path() + ": no DoorController on this object or above it.");
        return;
    }
    door->OpenClose();
}
