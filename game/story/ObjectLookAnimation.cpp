/*
 * Checks each frame whether the camera's forward ray hits this object's own collider, and if so
 * switches the ending objects and fires an animation trigger. onFirstFrame() settles the camera
 * and reports missing references; onFrame() does the ray test and calls OnObjectLookedAt(), which
 * is also registered as an operation.
 */
#include "game/story/ObjectLookAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

using namespace engine;

NL_REGISTER(ObjectLookAnimation) {
    c.field("mainCamera", &ObjectLookAnimation::mainCamera)
        .field("detectionRange", &ObjectLookAnimation::detectionRange)
        .field("animator", &ObjectLookAnimation::animator)
        .field("animationTrigger", &ObjectLookAnimation::animationTrigger)
        .field("ShotEnding", &ObjectLookAnimation::ShotEnding)
        .field("FiredEnding", &ObjectLookAnimation::FiredEnding)
        .field("GoHomeEnding", &ObjectLookAnimation::GoHomeEnding)
        .field("HeadInHandSound", &ObjectLookAnimation::HeadInHandSound)
        .op("OnObjectLookedAt", &ObjectLookAnimation::OnObjectLookedAt);
}

void ObjectLookAnimation::onFirstFrame() {
    if (!mainCamera) mainCamera = Camera::main();
    if (!mainCamera) log::error("Main camera not found. Please assign the main camera to the script.");
    // Only reported: a missing animator does not stop the ending objects from being switched.
    if (!animator) log::error("Animator is not assigned to ObjectLookAnimation on " + sceneObject().path() + ".");
}

void ObjectLookAnimation::onFrame() {
    if (!mainCamera) return;
    const Transform& eye = mainCamera->transform();
    RaycastHit hit;
    // A hit on another object, such as something standing in the way, does not count, nor does one
    // on a child's collider.
    if (physics::raycast(eye.position(), eye.forward(), hit, detectionRange) && hit.collider &&
        &hit.collider->sceneObject() == &sceneObject())
        OnObjectLookedAt();
}

void ObjectLookAnimation::OnObjectLookedAt() {
    // The other endings' objects are gone once Caught has fired: skipped quietly, since
    // this runs on every frame the jar is looked at.
    if (ShotEnding) ShotEnding->setActive(true);
    if (FiredEnding) FiredEnding->setActive(false);
    if (GoHomeEnding) GoHomeEnding->setActive(false);
    if (HeadInHandSound) HeadInHandSound->setActive(true);
    if (animator) animator->setTrigger(animationTrigger);
    else log::warning("Animator is not assigned; the look animation cannot play.");
}
