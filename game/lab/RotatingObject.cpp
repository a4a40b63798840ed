/*
 * Spins an object while two flags agree: isRotating says it should turn, canRotate that it may.
 * Starting, stopping, enabling and disabling only change the flags.
 */
#include "game/lab/RotatingObject.h"

#include "engine/core/Time.h"

using namespace engine;

NL_REGISTER(RotatingObject) {
    c.field("rotationSpeed", &RotatingObject::rotationSpeed)
        .field("isRotating", &RotatingObject::isRotating)
        .field("canRotate", &RotatingObject::canRotate)
        .op("StartRotation", &RotatingObject::StartRotation)
        .op("StopRotation", &RotatingObject::StopRotation)
        .op("DisableRotation", &RotatingObject::DisableRotation)
        .op("EnableRotation", &RotatingObject::EnableRotation)
        .op("ResetRotation", &RotatingObject::ResetRotation);
}

void RotatingObject::onFrame() {
    // Scaled by frame time: 100 degrees per second over a 0.02 s frame is 2 degrees.
    if (isRotating && canRotate) transform().rotate(Vector3::up(), rotationSpeed * Time::deltaTime(), Space::Self);
}

void RotatingObject::StartRotation(Transform*) {
    if (canRotate) isRotating = true;
}

void RotatingObject::StopRotation(Transform*) { isRotating = false; }

void RotatingObject::DisableRotation() {
    isRotating = false;
    canRotate = false;
}

// Doesn't resume the spin: DisableRotation also cleared isRotating, so a new start is needed.
void RotatingObject::EnableRotation() { canRotate = true; }

// The flags stay as they are, so a spinning table turns on from here.
void RotatingObject::ResetRotation() { transform().setRotation(Quaternion::identity()); }
