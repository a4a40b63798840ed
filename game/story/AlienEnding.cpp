/*
 * Shows the scare's trigger object and hides the worker in one call. Each reference is checked
 * separately, so a missing one is logged and the other still changes.
 */
#include "game/story/AlienEnding.h"

#include "game/shell/SceneRefs.h"

NL_REGISTER(AlienEnding) {
    c.field("Worker", &AlienEnding::Worker)
        .field("AlienScareTrigger", &AlienEnding::AlienScareTrigger)
        .op("AlienTriggerActive", &AlienEnding::AlienTriggerActive);
}

void AlienEnding::AlienTriggerActive() {
    shell::setActive(AlienScareTrigger, true, *this, "AlienScareTrigger");
    shell::setActive(Worker, false, *this, "Worker");
}
