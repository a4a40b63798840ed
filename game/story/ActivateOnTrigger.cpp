/*
 * Three trigger reactions that set objects active or inactive as soon as a collider enters,
 * without checking its tag and without logging unset references.
 */
#include "game/story/ActivateOnTrigger.h"

using namespace engine;

NL_REGISTER(ActivateOnTrigger) { c.field("objectToActivate", &ActivateOnTrigger::objectToActivate); }

void ActivateOnTrigger::onTriggerEnter(Collider&) {
    if (objectToActivate) objectToActivate->setActive(true);
}

NL_REGISTER(ActivateObject) { c.field("Theobject", &ActivateObject::Theobject); }

void ActivateObject::onTriggerEnter(Collider&) {
    if (Theobject) Theobject->setActive(true);
}

NL_REGISTER(DeactivateObjects) { c.field("objectsToDeactivate", &DeactivateObjects::objectsToDeactivate); }

void DeactivateObjects::onTriggerEnter(Collider&) {
    // Empty entries are passed over, so one of them does not keep the rest from being hidden.
    for (auto& o : objectsToDeactivate)
        if (o) o->setActive(false);
}
