/*
 * Sets an animator trigger from three sources: each entry of a player collider, the first entry
 * only, or a ten second timer.
 */
#include "game/story/TriggerAnimation.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

using namespace engine;

NL_REGISTER(TriggerAnimation) {
    c.field("animator", &TriggerAnimation::animator).field("triggerName", &TriggerAnimation::triggerName);
}

void TriggerAnimation::onTriggerEnter(Collider& other) {
    if (other.sceneObject().compareTag("Player") && animator) animator->setTrigger(triggerName);
}

NL_REGISTER(TriggerAnimationTwo) {
    c.field("animator", &TriggerAnimationTwo::animator).field("triggerName", &TriggerAnimationTwo::triggerName);
}

void TriggerAnimationTwo::onTriggerEnter(Collider& other) {
    // Destruction is a request, so a second player collider could still enter before the object is
    // gone; the check keeps the trigger from firing twice.
    if (!other.sceneObject().compareTag("Player") || sceneObject().destroyRequested()) return;
    if (animator) animator->setTrigger(triggerName);
    // The volume is used up even when no animator is assigned.
    world().destroy(sceneObject());
}

NL_REGISTER(TriggerAnimationThree) {
    c.field("animator", &TriggerAnimationThree::animator)
        .field("triggerName", &TriggerAnimationThree::triggerName)
        .op("Ani", &TriggerAnimationThree::Ani);
}

void TriggerAnimationThree::onFirstFrame() { invoke("Ani", 10.f); }

void TriggerAnimationThree::Ani() {
    if (animator) animator->setTrigger(triggerName);
}
