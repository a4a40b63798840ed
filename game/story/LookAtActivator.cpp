/*
 * Casts a ray along a camera's forward axis each frame and switches objects when the expected one
 * is hit. LookAtActivator compares the hit with a separate target object, while ObjectLookAt sits
 * on the target itself and hands a match to OnObjectLookedAt(), which is also registered as an
 * operation.
 */
#include "game/story/LookAtActivator.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

using namespace engine;

NL_REGISTER(LookAtActivator) {
    c.field("playerCamera", &LookAtActivator::playerCamera)
        .field("targetObject", &LookAtActivator::targetObject)
        .field("objectToActivate", &LookAtActivator::objectToActivate)
        .field("maxDistance", &LookAtActivator::maxDistance)
        .field("layerMask", &LookAtActivator::layerMask);
}

void LookAtActivator::onFrame() {
    if (!playerCamera) return;
    const Transform& cam = playerCamera->transform();
    RaycastHit hit;
    if (!physics::raycast(Ray(cam.position(), cam.forward()), hit, maxDistance, layerMask)) return;
    // The hit object itself must be the target: a collider on one of its children does not match.
    // Nothing in this class switches objectToActivate off again.
    if (hit.collider && targetObject && &hit.collider->sceneObject() == targetObject.get() && objectToActivate)
        objectToActivate->setActive(true);
}

NL_REGISTER(ObjectLookAt) {
    c.field("mainCamera", &ObjectLookAt::mainCamera)
        .field("detectionRange", &ObjectLookAt::detectionRange)
        .field("ActivateObject", &ObjectLookAt::ActivateObject)
        .field("DeactivateObject", &ObjectLookAt::DeactivateObject)
        .op("OnObjectLookedAt", &ObjectLookAt::OnObjectLookedAt);
}

void ObjectLookAt::onFirstFrame() {
    // A camera set in the scene data wins; with neither that nor a main camera, onFrame() does
    // nothing.
    if (!mainCamera) mainCamera = Camera::main();
    if (!mainCamera) log::error("Main camera not found. Please assign the main camera to the script.");
}

void ObjectLookAt::onFrame() {
    if (!mainCamera) return;
    const Transform& cam = mainCamera->transform();
    RaycastHit hit;
    if (physics::raycast(Ray(cam.position(), cam.forward()), hit, detectionRange) && hit.collider &&
        &hit.collider->sceneObject() == &sceneObject())
        OnObjectLookedAt();
}

void ObjectLookAt::OnObjectLookedAt() {
    log::info("Object Looked At!");
    if (ActivateObject) ActivateObject->setActive(true);
    if (DeactivateObject) DeactivateObject->setActive(false);
}
