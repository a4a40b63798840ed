/*
 * Two calls that set objects active: one through a reference, doing nothing when it is unset, the
 * other on every object the tag search returns.
 */
#include "game/story/ActivateObjectFunction.h"

#include "engine/core/World.h"

using namespace engine;

NL_REGISTER(ActivateObjectFunction) {
    c.field("objectToActivate", &ActivateObjectFunction::objectToActivate)
        .op("Activate", &ActivateObjectFunction::Activate);
}

void ActivateObjectFunction::Activate() {
    if (objectToActivate) objectToActivate->setActive(true);
}

NL_REGISTER(ActivateAllObjectsWithTag) {
    c.field("tagToActivate", &ActivateAllObjectsWithTag::tagToActivate)
        .op("ActivateObjectsWithTag", &ActivateAllObjectsWithTag::ActivateObjectsWithTag);
}

void ActivateAllObjectsWithTag::ActivateObjectsWithTag() {
    // When the search finds nothing, the loop does nothing and no message is logged.
    for (SceneObject* o : world().findAllWithTag(tagToActivate)) o->setActive(true);
}
