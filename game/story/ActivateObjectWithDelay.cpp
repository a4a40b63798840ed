/*
 * Shows and hides objects from routines that wait without blocking the frame. One starts on each
 * trigger entry, the other once on the first frame; unset references are skipped silently.
 */
#include "game/story/ActivateObjectWithDelay.h"

using namespace engine;

NL_REGISTER(ActivateObjectWithDelay) {
    c.field("TheObject", &ActivateObjectWithDelay::TheObject)
        .field("delay", &ActivateObjectWithDelay::delay)
        .op("ActivateObjectAfterDelay", &ActivateObjectWithDelay::ActivateObjectAfterDelay);
}

// The collider is not looked at, so anything that enters counts. With a delay of 2, entries at 0 s
// and 1 s show the object at 2 s and again at 3 s.
void ActivateObjectWithDelay::onTriggerEnter(Collider&) { startRoutine(ActivateObjectAfterDelay()); }

Routine ActivateObjectWithDelay::ActivateObjectAfterDelay() {
    co_await seconds(delay);
    if (TheObject) TheObject->setActive(true);
}

NL_REGISTER(ToggleObjects) {
    c.field("objectToActivate", &ToggleObjects::objectToActivate)
        .field("objectToDeactivate", &ToggleObjects::objectToDeactivate)
        .op("ToggleObjectsRoutine", &ToggleObjects::ToggleObjectsRoutine);
}

void ToggleObjects::onFirstFrame() { startRoutine(ToggleObjectsRoutine()); }

Routine ToggleObjects::ToggleObjectsRoutine() {
    // 1. wait 20 s
    co_await seconds(20.f);
    // 2. swap the two
    if (objectToActivate) objectToActivate->setActive(true);
    if (objectToDeactivate) objectToDeactivate->setActive(false);
    // 3. wait 5 s
    co_await seconds(5.f);
    // 4. swap back
    if (objectToActivate) objectToActivate->setActive(false);
    // Ends with the first object hidden and the second shown, whatever their states were before
    // the routine.
    if (objectToDeactivate) objectToDeactivate->setActive(true);
}
