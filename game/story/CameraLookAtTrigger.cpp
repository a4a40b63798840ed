/*
 * Casts one ray per frame and passes a hit on to the ending's Mutate(), keeping no state between
 * frames.
 */
#include "game/story/CameraLookAtTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/story/AlienEndingTrigger.h"

using namespace engine;

NL_REGISTER(CameraLookAtTrigger) {
    c.field("detectionDistance", &CameraLookAtTrigger::detectionDistance)
        .field("detectionLayer", &CameraLookAtTrigger::detectionLayer);
}

void CameraLookAtTrigger::onFrame() {
    RaycastHit hit;
    // A miss returns before hit is read; distance and layer mask both limit what counts.
    if (!physics::raycast(transform().position(), transform().forward(), hit, detectionDistance, detectionLayer)) return;
    if (!hit.collider) return;
    if (auto* ending = hit.collider->sceneObject().getComponent<AlienEndingTrigger>()) ending->Mutate();
}
