/*
 * Two one-shot timers that start on their behaviour's first frame, one to show an object and one
 * to hide it. Each warns and schedules nothing when its object is unset, and otherwise has its
 * second method called by name after the delay.
 */
#include "game/story/ActivateAfterTime.h"

#include "engine/core/Log.h"

using namespace engine;

NL_REGISTER(ActivateAfterTime) {
    c.field("objectToActivate", &ActivateAfterTime::objectToActivate)
        .field("activateTime", &ActivateAfterTime::activateTime)
        .op("ActivateObject", &ActivateAfterTime::ActivateObject);
}

void ActivateAfterTime::onFirstFrame() {
    if (!objectToActivate) {
        log::warning("No object assigned to activate.");
        return;
    }
    // Hidden before the timer starts, so the object is out of sight for the whole wait.
    objectToActivate->setActive(false);
    invoke("ActivateObject", activateTime);
}

void ActivateAfterTime::ActivateObject() {
    // Tested again because the object may have gone during the wait.
    if (objectToActivate) objectToActivate->setActive(true);
}

NL_REGISTER(DeactivateAfterTime) {
    c.field("objectToDeactivate", &DeactivateAfterTime::objectToDeactivate)
        .field("deactivateTime", &DeactivateAfterTime::deactivateTime)
        .op("DeactivateObject", &DeactivateAfterTime::DeactivateObject);
}

void DeactivateAfterTime::onFirstFrame() {
    if (!objectToDeactivate) {
        log::warning("No object assigned to deactivate.");
        return;
    }
    // The object is left as it is until then.
    invoke("DeactivateObject", deactivateTime);
}

void DeactivateAfterTime::DeactivateObject() {
    if (objectToDeactivate) objectToDeactivate->setActive(false);
}
