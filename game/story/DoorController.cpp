/*
 * Turns each OpenClose call into one "Open" trigger; no open or closed state is kept here, so the
 * animation controller decides which way the door goes.
 */
#include "game/story/DoorController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using namespace engine;

NL_REGISTER(DoorController) {
    c.field("lockedByPassword", &DoorController::lockedByPassword)
        .field("anim", &DoorController::anim)
        .op("OpenClose", &DoorController::OpenClose);
}

void DoorController::OpenClose() {
    // Tested before anim, so a locked door reports only the lock.
    if (lockedByPassword) {
        log::info("Locked by password");
        return;
    }
    if (!anim) {
        log::warning("DoorController on " + sceneObject().path() + ": no anim assigned.");
        return;
    }
    anim->setTrigger("Open");
    log::info(sceneObject().path() + ": door opens or closes");
}
