/*
 * Three small behaviours that hand a delay to the engine's timed destroy; they differ in what
 * starts the clock: a trigger entry, creation or the first frame.
 */
#include "game/story/DestroyAfterTime.h"

#include "engine/core/World.h"

using namespace engine;

NL_REGISTER(destroyAfterTimeEnter) {
    c.field("objectToDestroy", &destroyAfterTimeEnter::objectToDestroy)
        .field("destroyTime", &destroyAfterTimeEnter::destroyTime);
}

void destroyAfterTimeEnter::onTriggerEnter(Collider&) {
    // With no object set, an entry does nothing.
    if (objectToDestroy) world().destroy(*objectToDestroy, destroyTime);
}

NL_REGISTER(KillTime) { c.field("KillDelayTime", &KillTime::KillDelayTime); }

void KillTime::onCreate() { world().destroy(sceneObject(), KillDelayTime); }

NL_REGISTER(DestroyAfterTime) { c.field("destroyTime", &DestroyAfterTime::destroyTime); }

void DestroyAfterTime::onFirstFrame() { world().destroy(sceneObject(), destroyTime); }
